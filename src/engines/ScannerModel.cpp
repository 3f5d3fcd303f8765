#include "engines/ScannerModel.h"

#include "engines/MenuBarScanner.h"
#include "platform/api/Time.h"

ScannerModel& ScannerModel::shared() {
    static ScannerModel instance;
    return instance;
}

void ScannerModel::setDetected(std::vector<BarItem> items) {
    detectedItems = std::move(items);
    Q_EMIT changed();
}

void ScannerModel::setMenuBarApps(std::vector<MenuBarApps::Entry> apps) {
    menuBarAppEntries = std::move(apps);
    Q_EMIT changed();
}

void ScannerModel::refresh() {
    (void)MenuBarScanner::scan();
    Q_EMIT changed();
}

void ScannerModel::refreshMenuBarApps() { setMenuBarApps(MenuBarApps::scanThirdParty()); }

void ScannerModel::refreshMenuBarAppsInBackground() {
    // Requests made during a scan collapse into one flag: three calls while one runs cause a
    // single further scan.
    if (scanning) {
        scanAgain = true;
        return;
    }
    scanning = true;
    // The model lives until the process ends, so the blocks may hold it.
    platform::globalQueue::async([this] {
        std::vector<MenuBarApps::Entry> apps = MenuBarApps::scanThirdParty();
        platform::mainQueue::async([this, apps = std::move(apps)]() mutable {
            // Cleared before the follow-up call below, which would otherwise only set the flag
            // again.
            scanning = false;
            setMenuBarApps(std::move(apps));
            if (scanAgain) {
                scanAgain = false;
                refreshMenuBarAppsInBackground();
            }
        });
    });
}
