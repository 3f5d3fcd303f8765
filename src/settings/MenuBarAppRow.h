#pragma once
// A row of the engine page for one running application with menu-bar items: its icon (the running
// application's, else a generic symbol), its name as it stands and a switch that is on while its items
// stay visible; switching it off stores its bundle identifier as hidden. The row stands for the bundle
// identifier, so its switch keeps its state across rescans.

#include "engines/MenuBarApps.h"
#include "settings/SwitchRow.h"

#include <QHash>
#include <QImage>

class Preferences;

class MenuBarAppRow : public SwitchRow {
    Q_OBJECT
public:
    MenuBarAppRow(const QString& bundleID, Preferences& prefs, QWidget* parent = nullptr);

    const QString& bundleID() const { return bundle; }

    // Shows the application with the icon of the first running application of its bundle identifier
    // (none: the generic symbol) and the stored state.
    void draw(const MenuBarApps::Entry& app, const QImage& icon);

    // The icon of the first running application of every bundle identifier, asked of the workspace now.
    static QHash<QString, QImage> runningIcons();
    // The switch's object name for an application.
    static QString switchName(const QString& bundleID);

private:
    QString bundle;
    Preferences& prefs;
};
