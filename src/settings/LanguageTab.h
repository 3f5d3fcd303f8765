#pragma once
// The Language tab: the interface language (the system's, or one of the 26 of the language table,
// each under its own name), applied at once through the language manager, and a restart of the
// program. A stored code that is no option chooses none, and the tab never changes it by itself.

#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPage.h"

class FormRow;
class PushButton;
class QComboBox;
class TextLabel;

class LanguageTab : public SettingsPage {
    Q_OBJECT
public:
    explicit LanguageTab(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    // Starts a new instance of the program, which waits until this one has ended, and ends this one;
    // when the new instance does not start, this one keeps running and says so in the system log.
    static void relaunch();

    QComboBox* picker() const { return languages; }

    QJsonArray describeRows() const override;

protected:
    void draw() override;

private:
    void fillOptions();

    SettingsEnvironment environment;
    FormRow* pickerRow;
    QComboBox* languages;
    TextLabel* note;
    PushButton* restart;
};
