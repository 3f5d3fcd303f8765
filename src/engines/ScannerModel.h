#pragma once
// The shared model of detected menu-bar items: the items of other applications that the capture
// passes recognised, and the running applications that own menu-bar extras. Main thread only.
// `changed()` is emitted after every assignment and every `refresh()`.

#include "engines/MenuBarApps.h"
#include "items/BarItem.h"

#include <QObject>

#include <vector>

class ScannerModel : public QObject {
    Q_OBJECT
public:
    static ScannerModel& shared();

    const std::vector<BarItem>& detected() const { return detectedItems; }
    void setDetected(std::vector<BarItem> items);
    const std::vector<MenuBarApps::Entry>& menuBarApps() const { return menuBarAppEntries; }
    void setMenuBarApps(std::vector<MenuBarApps::Entry> apps);

    // Scans the menu bar and tells the observers to read the model again; keeps nothing of the scan.
    void refresh();
    // Assigns the applications with menu-bar extras found now.
    void refreshMenuBarApps();
    // The same scan on a worker of the global queue (each application's accessibility query may wait
    // for its time-out, which must not hold up the main thread), assigned on the main queue. A request
    // while a scan runs is kept and runs once more when that scan ends.
    void refreshMenuBarAppsInBackground();
    bool isScanningMenuBarApps() const { return scanning; }

Q_SIGNALS:
    void changed();

private:
    ScannerModel() = default;
    std::vector<BarItem> detectedItems;
    std::vector<MenuBarApps::Entry> menuBarAppEntries;
    bool scanning = false;
    bool scanAgain = false;
};
