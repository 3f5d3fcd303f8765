#pragma once
// The workspace of the simulated desktop: running applications (Brisel and its other instances among
// them), activation, and opening URLs and applications, all written to the event log.

#include "platform/api/Workspace.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedWorkspace : public Workspace {
public:
    SimulatedWorkspace(DesktopModel& model, bool forPerson) : model(model), forPerson(forPerson) {}
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> runningApplication(qint32 pid) const override;
    bool activate(qint32 pid) override { return model.activatePid(pid); }
    bool open(const QUrl& url) override { return model.openUrl(url, forPerson); }
    bool openApplication(const QString& bundleIdentifier) override {
        return model.openApplication(bundleIdentifier);
    }

private:
    DesktopModel& model;
    bool forPerson;
};

}  // namespace platform::desktop
