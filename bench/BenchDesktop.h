#pragma once
// A simulated desktop for one benchmark: fresh virtual time, a home of its own, and the scenario's
// services installed until the object goes away.

#include "BenchPlatform.h"
#include "platform/api/Paths.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/Desktop.h"
#include "platform/integration/PlatformIntegration.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BenchDesktop {
public:
    // On a scenario that does not parse, `error` says why and no desktop is installed.
    explicit BenchDesktop(const QByteArray& json)
        : previousHome(platform::paths::home()), time(platform::VirtualTime::install()) {
        platform::paths::setHome(home.path());
        QString reason;
        auto scenario = platform::desktop::parseScenario(json, &reason);
        if (!scenario) {
            error = reason.toStdString();
            return;
        }
        platform::desktop::DesktopOptions options;
        options.persistState = false;
        options.otherInstances = [] { return std::vector<qint32>{}; };
        desktop = benchPlatform().makeDesktop(*scenario, options);
    }
    ~BenchDesktop() {
        desktop.reset();
        platform::paths::setHome(previousHome);
    }
    BenchDesktop(const BenchDesktop&) = delete;
    BenchDesktop& operator=(const BenchDesktop&) = delete;

    QTemporaryDir home;
    QString previousHome;
    platform::VirtualTime& time;
    std::optional<std::string> error;
    std::unique_ptr<platform::desktop::Desktop> desktop;
};
