#pragma once
// Helpers for the tests of the preferences, languages, login item and permissions: a clean defaults
// domain, a recorder of the preferences-changed notification, a capture of the system log, and fakes of
// the login-item service and of the desktop's permission services.

#include "platform/api/Accessibility.h"
#include "platform/api/LoginItem.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/WindowServer.h"
#include "platform/api/Value.h"
#include "platform/api/Workspace.h"
#include "support/LogCapture.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <ostream>
#include <optional>
#include <vector>

// Readable texts and values in test failures.
void PrintTo(const QString& text, std::ostream* out);

namespace platform {
void PrintTo(const Value& value, std::ostream* out);
}  // namespace platform

namespace testing_app_base {

// Removes every stored value of the standard domain (registered defaults stay).
void clearStoredDefaults();

// Counts the preferences-changed notifications posted while it lives.
class PrefsChangedRecorder {
public:
    explicit PrefsChangedRecorder(std::function<void()> onPost = {});
    ~PrefsChangedRecorder();
    PrefsChangedRecorder(const PrefsChangedRecorder&) = delete;
    PrefsChangedRecorder& operator=(const PrefsChangedRecorder&) = delete;
    int count() const { return posts; }

private:
    platform::NotificationCenter::Token token;
    int posts = 0;
    std::function<void()> onPost;
};

// Collects what goes to the system log while it lives.
using LogCapture = testing_support::LogCapture;

// A login item whose status and failures the test sets, recording every call. Every test executable
// of this folder has it installed (see the environment in the .cpp), so no test touches the real
// autostart entry.
class FakeLoginItem : public platform::LoginItemService {
public:
    platform::LoginItemStatus status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    void reset();

    platform::LoginItemStatus currentStatus = platform::LoginItemStatus::NotRegistered;
    // When set, register and unregister fail with this description and leave the status alone.
    std::optional<QString> failure;
    int registerCalls = 0;
    int unregisterCalls = 0;
    // Runs inside every register/unregister call, for tests that look at the state at that moment.
    std::function<void()> onChange;
};

FakeLoginItem& fakeLoginItem();

class FakeWindowServer : public platform::WindowServer {
public:
    std::optional<platform::Value> windowList(std::uint32_t, std::uint32_t) const override;
    std::optional<QImage> windowImage(std::uint32_t, std::uint32_t, std::uint32_t) const override;
    bool preflightScreenCaptureAccess() const override;
    bool requestScreenCaptureAccess() override;

    bool granted = false;
    bool grantOnRequest = false;
    mutable int preflights = 0;
    int requests = 0;
};

class FakeAccessibility : public platform::Accessibility {
public:
    bool isProcessTrusted(bool prompt) override;
    platform::AXElementRef systemWide() override;
    platform::AXElementRef application(qint32) override;
    platform::AXError elementAtPosition(const platform::AXElementRef&, float, float,
                                        platform::AXElementRef&) override;
    platform::AXError copyAttributeValue(const platform::AXElementRef&, const QString&,
                                         std::optional<platform::AXValue>&) override;
    platform::AXError copyActionNames(const platform::AXElementRef&,
                                      std::optional<platform::AXValue>&) override;
    platform::AXError performAction(const platform::AXElementRef&, const QString&) override;
    platform::AXError getPid(const platform::AXElementRef&, qint32&) override;
    platform::AXError setMessagingTimeout(const platform::AXElementRef&, float) override;

    bool trusted = false;
    bool grantOnPrompt = false;
    std::vector<bool> checks;  // the `prompt` argument of every trust check
};

class FakeWorkspace : public platform::Workspace {
public:
    std::vector<platform::RunningApplication> runningApplications() const override;
    std::optional<platform::RunningApplication> runningApplication(qint32) const override;
    bool activate(qint32) override;
    bool open(const QUrl& url) override;
    bool openApplication(const QString&) override;

    std::vector<QUrl> opened;
};

}  // namespace testing_app_base
