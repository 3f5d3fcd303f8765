#pragma once
// The platform integration: made once at start for the kind of run (a person's, a scripted one, a
// test's), it chooses, makes and installs the implementation behind every interface of platform/api and
// owns them for the run, the simulated desktop's services included. PlatformIntegration.cpp is the one
// place that says which implementation that is. Product code never sees it: it reaches the services
// through their `shared()` accessors and free functions.

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Scenario.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTemporaryDir;

namespace platform {

class VirtualTime;

namespace services {
class XdgLoginItem;
}  // namespace services

enum class RunKind { Person, Scripted, Test };

// What a kind of run makes of the platform.
struct RunPolicy {
    // Virtual time (deterministic, as fast as the work allows), else real time on Qt's event loop.
    bool virtualTime = true;
    // The defaults persist in the run's configuration folder, else they stay in memory.
    bool defaultsOnDisk = false;
    // HTTP reaches loopback hosts only; a request in flight fails after `httpTimeLimit` seconds of real
    // time (none: the network stack's own time-outs).
    bool loopbackOnlyHttp = true;
    std::optional<double> httpTimeLimit;
    // Web addresses go to the desktop's own opener; a restart starts a new process.
    bool reachesOutsideProcess = false;
    // A desktop's scenario may set the run's forecast address and fixed host figures.
    bool scenarioSettings = false;

    static RunPolicy of(RunKind kind);
};

struct RunSettings {
    RunKind kind = RunKind::Test;
    // The run's home (`--home DIR`); empty: the session's own folders, or a temporary folder for a test.
    QString home;
    // What a restart passes to the new instance again (a person's run keeps its home and desktop).
    QStringList relaunchArguments;
    // Where virtual time starts.
    std::optional<QDateTime> clockStart;
};

class PlatformIntegration {
public:
    // Needs the application object. Installs, in order: the run's home, the time source, the defaults
    // (so that nothing reads them before the clock that stamps a corrupt file is there), then the
    // services.
    explicit PlatformIntegration(const RunSettings& settings);
    ~PlatformIntegration();
    PlatformIntegration(const PlatformIntegration&) = delete;
    PlatformIntegration& operator=(const PlatformIntegration&) = delete;

    RunKind kind() const { return runKind; }
    const RunPolicy& policy() const { return runPolicy; }
    // The run's virtual time; null in a person's run.
    VirtualTime* virtualTime() const { return clock; }

    // The simulated desktop of `scenario` with every desktop service provided and installed, replacing
    // those of a desktop made before; destroying it takes them out again. Where the run allows it, the
    // scenario's run settings apply too (its forecast address for this run only, fixed host figures).
    // Hooks the options leave empty reach the real services (other instances, the desktop's opener).
    std::unique_ptr<desktop::Desktop> makeDesktop(const desktop::Scenario& scenario,
                                                  desktop::DesktopOptions options = {});

private:
    RunKind runKind;
    RunPolicy runPolicy;
    VirtualTime* clock = nullptr;
    std::unique_ptr<QTemporaryDir> temporaryHome;
    std::unique_ptr<services::XdgLoginItem> loginItem;
};

}  // namespace platform
