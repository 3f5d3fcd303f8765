/*
 * Answers application queries from a plain list and logs opened URLs. It has no lock, so tests
 * must not change the list while another thread reads it.
 */
#pragma once
// A workspace with the running applications the test lists; it records the addresses it is asked to
// open.

#include "platform/api/Workspace.h"

#include <vector>

namespace testSupport {

class FakeWorkspace : public platform::Workspace {
public:
    std::vector<platform::RunningApplication> runningApplications() const override { return apps; }
    std::optional<platform::RunningApplication> runningApplication(qint32 pid) const override {
        // The first match wins, so when two entries share a process id the later one is found only
        // through the full list.
        for (const auto& app : apps) {
            if (app.processIdentifier == pid) return app;
        }
        return std::nullopt;
    }
    // Refuses without recording anything, as openApplication does; only open reports success.
    bool activate(qint32) override { return false; }
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    bool openApplication(const QString&) override { return false; }

    // The returned reference lets the test fill in further fields, but it points into the vector:
    // another add may move the entries and leave it dangling.
    platform::RunningApplication& add(qint32 pid, std::optional<QString> bundle,
                                      std::optional<QString> name) {
        platform::RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = std::move(bundle);
        app.localizedName = std::move(name);
        apps.push_back(app);
        return apps.back();
    }

    std::vector<platform::RunningApplication> apps;
    std::vector<QUrl> opened;
};

}  // namespace testSupport
