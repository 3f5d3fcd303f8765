#pragma once
// The General tab: start at login, the always-hidden zone, automatic re-hiding and its interval,
// reveal on hover, and the overflow panel's system tiles and weather, as a grouped form whose every
// control is bound to a preference. Engine mode leaves out the rows that only separator mode has.
//
// The start-at-login switch shows whether the login item really is registered, which differs from the
// preference after a registration that failed; a note under it says so while the two differ.

#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPage.h"

#include <QString>

#include <functional>
#include <vector>

class FormRow;
class SettingsCard;
class TextLabel;
namespace platform::ui {
class Stepper;
class Switch;
}  // namespace platform::ui

class GeneralTab : public SettingsPage {
    Q_OBJECT
public:
    explicit GeneralTab(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    static constexpr int minimumInterval = 1;
    static constexpr int maximumInterval = 120;

    QJsonArray describeRows() const override;

protected:
    void draw() override;

private:
    struct Toggle {
        QString textKey;
        FormRow* row;
        platform::ui::Switch* control;
        std::function<bool()> read;
        std::function<void(bool)> write;
    };
    // A row of the form, or a divider (no widget) between two groups of rows.
    struct Entry {
        enum class Kind { toggle, interval, divider } kind;
        size_t toggle = 0;
    };

    void addToggle(SettingsCard* card, const QString& name, const QString& textKey,
                   std::function<bool()> read, std::function<void(bool)> write);
    void addInterval(SettingsCard* card);
    SettingsCard* addGroup();

    SettingsEnvironment environment;
    std::vector<Toggle> toggles;
    std::vector<Entry> entries;
    FormRow* intervalRow = nullptr;
    TextLabel* intervalValue = nullptr;
    platform::ui::Stepper* stepper = nullptr;
};
