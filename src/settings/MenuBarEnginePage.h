#pragma once
// The Menu bar tab's page in engine mode: for every running application with menu-bar items, for
// every system item the hide engine knows and for Spotlight, a switch that is on while the items stay
// visible and writes the negation as the hidden flag. Rows stand for their bundle identifier or
// system-item number, so a switch keeps its state across rescans.

#include "engines/MenuBarApps.h"
#include "settings/MenuBarTab.h"

#include <vector>

class MenuBarAppRow;
class PushButton;
class SettingsCard;
class SwitchRow;
class SymbolLabel;
class SystemItemRow;
class TextLabel;

class MenuBarEnginePage : public MenuBarPage {
    Q_OBJECT
public:
    explicit MenuBarEnginePage(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    void draw() override;
    QJsonArray describeRows() const override;

private:
    void drawApps();

    SettingsEnvironment environment;
    SymbolLabel* help;
    TextLabel* appsHeader;
    PushButton* rescan;
    TextLabel* appsEmpty;
    SettingsCard* appsCard;
    std::vector<MenuBarAppRow*> appRows;
    TextLabel* appsNote;
    TextLabel* systemHeader;
    SettingsCard* systemCard;
    std::vector<SystemItemRow*> systemRows;
    SwitchRow* spotlight;
    TextLabel* inputNote;
};
