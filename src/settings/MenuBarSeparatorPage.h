#pragma once
// The Menu bar tab's page in separator mode: arrange mode, the Control Center settings, which system
// tiles the overflow panel shows, and for every detected item of another application whether it stays
// in the menu bar, goes to the panel or is shown nowhere. It writes only preferences; it also closes
// the settings window before arrange mode, opens a deep link and sends the status-item controller its
// requests.

#include "settings/MenuBarTab.h"

#include <vector>

class DetectedItemRow;
class PushButton;
class SettingsCard;
class SwitchRow;
class SymbolLabel;
class SymbolView;
class TextLabel;
namespace platform::ui {
class MarkdownLabel;
}

class MenuBarSeparatorPage : public MenuBarPage {
    Q_OBJECT
public:
    static const QString controlCenterSettings;

    explicit MenuBarSeparatorPage(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    void draw() override;
    QJsonArray describeRows() const override;

    const std::vector<DetectedItemRow*>& detectedRows() const { return rows; }

private:
    QWidget* makeBox(TextLabel*& title, QWidget* description, PushButton*& button, const QString& name);
    void drawDetected();
    void startArranging();

    SettingsEnvironment environment;
    SymbolLabel* help;
    TextLabel* arrangeTitle;
    platform::ui::MarkdownLabel* arrangeDescription;
    PushButton* arrangeButton;
    TextLabel* spaceTitle;
    TextLabel* spaceDescription;
    PushButton* spaceButton;
    TextLabel* spaceHint;
    TextLabel* tilesHeader;
    SettingsCard* tilesCard;
    std::vector<SwitchRow*> tileRows;
    TextLabel* detectedHeader;
    TextLabel* autoUpdated;
    TextLabel* selectHelp;
    TextLabel* emptyPlaceholder;
    SettingsCard* detectedCard;
    std::vector<DetectedItemRow*> rows;
};
