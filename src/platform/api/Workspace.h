#pragma once
// The workspace: running applications, activating them, opening URLs and applications. Its launch and
// terminate notifications go through `NotificationCenter::workspaceCenter()`.

#include "platform/api/Application.h"
#include "platform/api/ServiceSlot.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace platform {

struct RunningApplication {
    qint32 processIdentifier = 0;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> localizedName;
    ActivationPolicy activationPolicy = ActivationPolicy::Regular;
    std::optional<QImage> icon;
};

class Workspace {
public:
    static Workspace& shared() { return ServiceSlot<Workspace>::get(); }
    // Whether the run has a workspace (a test without a desktop has none).
    static bool isInstalled() { return ServiceSlot<Workspace>::isInstalled(); }
    virtual ~Workspace() = default;

    // Every running application in a stable order, the program itself and other running instances of
    // it included. Thread-safe.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    // Thread-safe.
    virtual std::optional<RunningApplication> runningApplication(qint32 pid) const = 0;
    // Activates another running application; answers whether it ran.
    virtual bool activate(qint32 pid) = 0;
    // Opening is written to the desktop's event log; answers whether it was handled.
    virtual bool open(const QUrl& url) = 0;
    virtual bool openApplication(const QString& bundleIdentifier) = 0;
};

}  // namespace platform
