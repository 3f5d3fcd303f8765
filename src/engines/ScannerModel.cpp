#include "engines/ScannerModel.h"

#include "engines/MenuBarScanner.h"

ScannerModel& ScannerModel::shared() {
    static ScannerModel instance;
    return instance;
}

void ScannerModel::setDetected(std::vector<BarItem> items) {
    detected_ = std::move(items);
    Q_EMIT changed();
}

void ScannerModel::setMenuBarApps(std::vector<MenuBarApps::Entry> apps) {
    menuBarApps_ = std::move(apps);
    Q_EMIT changed();
}

void ScannerModel::refresh() {
    (void)MenuBarScanner::scan();
    Q_EMIT changed();
}

void ScannerModel::refreshMenuBarApps() { setMenuBarApps(MenuBarApps::scanThirdParty()); }
