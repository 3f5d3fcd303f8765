#pragma once
// What the settings window keeps across rebuilds of its content: the selected tab. The tab strip
// writes it when the user picks a tab, and the visible tab follows every write. Main thread only.

#include "settings/SettingsTab.h"

#include <QObject>

class SettingsState : public QObject {
    Q_OBJECT
public:
    SettingsTab tab() const { return selected; }
    // Announces every assignment, also of the tab already selected.
    void setTab(SettingsTab tab);

Q_SIGNALS:
    void tabChanged(SettingsTab tab);

private:
    SettingsTab selected = SettingsTab::general;
};
