#pragma once
// Notification centres: the default centre (posted synchronously to every observer on the posting
// thread) and the workspace's centre (application launched and terminated, posted on the main thread).

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

struct Notification {
    QString name;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;
    using Token = quint64;

    static NotificationCenter& defaultCenter();
    static NotificationCenter& workspaceCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every notification. Observers are kept until removed.
    Token addObserver(const QString& name, Observer observer);
    void removeObserver(Token token);
    // Calls every matching observer, in the order they were added, on the calling thread. Observers may
    // add or remove observers meanwhile.
    void post(const QString& name, const QVariantMap& userInfo = {});

private:
    struct State;
    std::unique_ptr<State> state;
};

// The workspace's notifications; their user info holds "pid" (int) and "bundleIdentifier" (text, when
// the application has one).
namespace WorkspaceNotification {
inline const QString didLaunchApplication = QStringLiteral("WorkspaceDidLaunchApplication");
inline const QString didTerminateApplication = QStringLiteral("WorkspaceDidTerminateApplication");
}  // namespace WorkspaceNotification

}  // namespace platform
