#pragma once
// The simulated desktop: a model made from a scenario and the platform services that serve it. The
// entry point (or a test) creates it, installs its services into their slots and keeps it for the run.

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/Scenario.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform::desktop {

struct DesktopOptions {
    // A run for a person: http/https addresses that the program opens also go to the external opener.
    bool forPerson = false;
    // Where http/https addresses go in a run for a person; empty: the services' URL opener.
    std::function<void(const QUrl&)> externalOpener;
    // Other running instances of the program; empty: the services' single-instance registry.
    std::function<std::vector<qint32>()> otherInstances;
    std::function<bool(qint32)> activateInstance;
    // Where other applications' item positions persist between runs; empty: "desktop-state.json" in the
    // run's home (or in configHome()/brisel without one). `persistState` false keeps them in memory.
    QString statePath;
    bool persistState = true;
    // Apply the scenario's weather base address and fixed host figures when the desktop is made.
    bool applyScenarioSettings = true;
    // Draws a symbol by name (the view kit's symbols); empty: the desktop's own fallback glyphs.
    std::function<QImage(const QString& name, double pointSize, const QColor& color)> symbolRenderer;
};

class Desktop {
public:
    static std::unique_ptr<Desktop> create(const Scenario& scenario, const DesktopOptions& options = {});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Puts every desktop service into its slot (Workspace, Screens, StatusBar, EventMonitors,
    // WindowServer, SyntheticEvents, Accessibility, DynamicRuntime, LocationServices). Main thread.
    // The destructor takes them out again.
    void install();

    DesktopModel& model() { return *model_; }
    const DesktopModel& model() const { return *model_; }
    const Scenario& scenario() const { return model_->scenario(); }
    // The event log (opened URLs and applications, prompts, activations, menus, drags).
    std::vector<LogEntry> log() const { return model_->log(); }

private:
    Desktop() = default;
    struct Services;
    DesktopOptions options_;
    std::unique_ptr<DesktopModel> model_;
    std::unique_ptr<Services> services_;
    bool installed_ = false;
};

}  // namespace platform::desktop
