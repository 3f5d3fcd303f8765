#pragma once
// The Language tab: the interface language (the system's, or one of the 26 of the language table,
// each under its own name), chosen from a picker in the menu style and applied at once through the
// language manager, and a restart of the program. A stored code that is no option chooses none, and the
// tab never changes it by itself.

#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPage.h"

class FormRow;
class PushButton;
class TextLabel;
namespace platform::ui {
class MenuPicker;
}

class LanguageTab : public SettingsPage {
    Q_OBJECT
public:
    explicit LanguageTab(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    // Starts a new instance of the program, which waits until this one has ended, and ends this one;
    // when the new instance does not start, this one keeps running and says so in the system log.
    static void relaunch();

    platform::ui::MenuPicker* picker() const { return languages; }

    QJsonArray describeRows() const override;

protected:
    void draw() override;

private:
    void fillOptions();

    SettingsEnvironment environment;
    FormRow* pickerRow;
    platform::ui::MenuPicker* languages;
    TextLabel* note;
    PushButton* restart;
};
