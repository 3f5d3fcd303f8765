#pragma once
// A row of the engine page for one system item the hide engine knows: its symbol, its title in the
// interface language and a switch that is on while the item stays visible; switching it off stores
// the item's number as hidden.

#include "engines/MenuBarHideEngine.h"
#include "settings/SwitchRow.h"

class Preferences;

class SystemItemRow : public SwitchRow {
    Q_OBJECT
public:
    SystemItemRow(const MenuBarHideEngine::SystemItem& item, Preferences& prefs, QWidget* parent = nullptr);

    // Reads the stored state and looks the title up again.
    void draw();

private:
    MenuBarHideEngine::SystemItem item;
    Preferences& prefs;
};
