#pragma once
// The registry of the running instances of the program for one user: a private folder in which every
// instance holds a lock file "<id>.lock" for as long as it runs and listens on a local socket for the
// requests of other instances ("activate", "reopen"), answering each request it takes. A connection that
// says nothing is closed after a second. Identifiers are process identifiers; tests give their own to keep
// several registrations in one process. Needs the time source for that limit.

#include "platform/services/InstanceLock.h"
#include "platform/services/InstanceRequest.h"
#include "platform/services/InstanceSocket.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace platform::services {

class InstanceRegistry : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(InstanceRequest)>;

    InstanceRegistry(QString folder, qint32 id);
    ~InstanceRegistry() override;

    // Takes this instance's lock and listens for requests, which reach `handler` from the joining thread's
    // event loop. Answers the reason on failure (the folder or the socket cannot be made, or the id is
    // taken), nothing on success.
    std::optional<QString> join(RequestHandler handler);
    // Stops listening and removes this instance's files. Also done on destruction.
    void leave();
    bool isJoined() const { return instanceLock.isValid(); }

    qint32 id() const { return instanceId; }
    const QString& folder() const { return registryFolder; }

    // The ids of the other instances in `folder` that are running, ascending. What ended instances left
    // behind is removed on the way. Thread-safe.
    static std::vector<qint32> runningInstances(const QString& folder, qint32 exceptId);
    // Hands `request` to the instance `id` in `folder` and waits for its answer. Thread-safe.
    static Delivery send(const QString& folder, qint32 id, InstanceRequest request);

private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);
    // Closes a connection whose request is in, or that gave up or stayed silent; once.
    static void finish(QLocalSocket* socket);

    QString registryFolder;
    qint32 instanceId;
    RequestHandler requestHandler;
    InstanceLock instanceLock;
    QPointer<QLocalServer> listener;
    QByteArray socketFile;
};

}  // namespace platform::services
