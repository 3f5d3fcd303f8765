#pragma once
// The private menu-bar framework of the simulated desktop: a library at its fixed path with an assertion
// class and a configuration class. Activating an assertion completes once, on a background thread, after
// the scenario's delay; while it is active its allow list hides the other items.

#include "platform/api/DynamicRuntime.h"
#include "platform/desktop/DesktopModel.h"

#include <atomic>

namespace platform::desktop {

class SimulatedDynamicRuntime : public DynamicRuntime {
public:
    static inline const QString frameworkPath =
        QStringLiteral("/System/Library/PrivateFrameworks/MenuBarClientCore.framework/MenuBarClientCore");
    static inline const QString assertionClass = QStringLiteral("MBAssessmentModeAssertion");
    static inline const QString configurationClass = QStringLiteral("MBAssessmentModeConfiguration");
    static inline const QString activateSelector =
        QStringLiteral("activateWithConfiguration:completionHandler:");
    static inline const QString invalidateSelector = QStringLiteral("invalidate");
    static inline const QString configInitSelector =
        QStringLiteral("initWithAllowedSystemItems:allowedBundleIdentifiers:");

    explicit SimulatedDynamicRuntime(DesktopModel& model);
    ~SimulatedDynamicRuntime() override;
    bool openLibrary(const QString& path, int mode) override;
    ClassRef classNamed(const QString& name) const override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared;
};

}  // namespace platform::desktop
