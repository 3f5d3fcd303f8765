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

    const std::vector<BarItem>& detected() const { return detected_; }
    void setDetected(std::vector<BarItem> items);
    const std::vector<MenuBarApps::Entry>& menuBarApps() const { return menuBarApps_; }
    void setMenuBarApps(std::vector<MenuBarApps::Entry> apps);

    // Scans the menu bar and tells the observers to read the model again; keeps nothing of the scan.
    void refresh();
    // Assigns the applications with menu-bar extras found now.
    void refreshMenuBarApps();

Q_SIGNALS:
    void changed();

private:
    ScannerModel() = default;
    std::vector<BarItem> detected_;
    std::vector<MenuBarApps::Entry> menuBarApps_;
};
