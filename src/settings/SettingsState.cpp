/*
 * Stores the tab before emitting, so slots that call tab() see the new value.
 */
#include "settings/SettingsState.h"

void SettingsState::setTab(SettingsTab tab) {
    selected = tab;
    Q_EMIT tabChanged(tab);
}
