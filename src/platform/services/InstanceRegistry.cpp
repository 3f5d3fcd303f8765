#include "platform/services/InstanceRegistry.h"

#include "platform/api/Time.h"
#include "platform/services/InstanceSocket.h"
#include "platform/services/PrivateFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <algorithm>

#include <unistd.h>

namespace platform::services {

namespace {

// Connections that have not yet sent their request; more are refused, so that idle peers cannot pile up.
constexpr int kMaxPendingConnections = 8;
// A peer sends its request as soon as it has connected; one that stays silent this long is cut off, so
// that silent peers cannot keep the later ones out for good.
constexpr double kIdleConnectionSeconds = 1.0;

QString lockPath(const QString& folder, qint32 id) {
    return QStringLiteral("%1/%2.lock").arg(folder).arg(id);
}

}  // namespace

InstanceRegistry::InstanceRegistry(QString folder, qint32 id)
    : registryFolder(std::move(folder)), instanceId(id) {}

InstanceRegistry::~InstanceRegistry() { leave(); }

std::optional<QString> InstanceRegistry::join(RequestHandler handler) {
    if (isJoined()) return std::nullopt;
    if (auto error = preparePrivateFolder(registryFolder)) return error;

    QString error;
    InstanceLock lock = InstanceLock::acquire(lockPath(registryFolder, instanceId), &error);
    if (!lock.isValid()) return error;

    const InstanceAddress address = instanceAddress(registryFolder, instanceId);
    const int fd = listenAt(address, &error);
    if (fd < 0) return error;
    auto* server = new QLocalServer(this);
    server->setMaxPendingConnections(kMaxPendingConnections);
    if (!server->listen(fd)) {
        ::close(fd);
        if (!address.path.isEmpty()) ::unlink(address.path.constData());
        const QString reason = server->errorString();
        delete server;
        return reason;
    }
    connect(server, &QLocalServer::newConnection, this, &InstanceRegistry::acceptConnections);

    requestHandler = std::move(handler);
    instanceLock = std::move(lock);
    listener = server;
    socketFile = address.path;
    return std::nullopt;
}

void InstanceRegistry::leave() {
    if (listener) {
        // Connections still open go with the server, and nothing they might still say is delivered.
        for (QLocalSocket* socket : listener->findChildren<QLocalSocket*>()) {
            socket->disconnect(this);
            finish(socket);
        }
        listener->close();
        // Later, not now: leave() may run inside a handler called from one of the server's sockets.
        listener->deleteLater();
        listener.clear();
    }
    if (!socketFile.isEmpty()) {
        ::unlink(socketFile.constData());
        socketFile.clear();
    }
    instanceLock.release();
    requestHandler = nullptr;
}

void InstanceRegistry::acceptConnections() {
    while (listener && listener->hasPendingConnections()) {
        QLocalSocket* socket = listener->nextPendingConnection();
        if (!socket) break;
        // The folder's mode keeps other users out of a socket file, but not out of an abstract name.
        const std::optional<uid_t> peer = peerUser(static_cast<int>(socket->socketDescriptor()));
        const int open = static_cast<int>(listener->findChildren<QLocalSocket*>().size());
        if (!peer || *peer != ::geteuid() || open > kMaxPendingConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Until its request is in, a connection is work outside the process that a run in virtual time
        // waits for, so its time limit only runs out when the peer really stays silent.
        timeSource().beginExternalWork();
        socket->setProperty("brisel.pending", true);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { readRequest(socket); });
        QPointer<QLocalSocket> weak(socket);
        mainQueue::asyncAfter(kIdleConnectionSeconds, [weak] {
            if (weak) finish(weak);
        });
        readRequest(socket);
    }
}

void InstanceRegistry::finish(QLocalSocket* socket) {
    if (!socket->property("brisel.pending").toBool()) return;
    socket->setProperty("brisel.pending", false);
    timeSource().endExternalWork();
    socket->abort();
    socket->deleteLater();
}

void InstanceRegistry::readRequest(QLocalSocket* socket) {
    if (!socket->property("brisel.pending").toBool()) return;
    QByteArray received = socket->property("brisel.received").toByteArray();
    received += socket->read(kMaxInstanceRequestBytes + 1 - received.size());
    const bool lineEnded = received.contains('\n');
    const bool peerClosed = socket->state() != QLocalSocket::ConnectedState && socket->bytesAvailable() == 0;
    if (!lineEnded && !peerClosed && received.size() <= kMaxInstanceRequestBytes) {
        socket->setProperty("brisel.received", received);
        return;
    }
    // Exactly one request per connection: a line end must be the last byte.
    const std::optional<InstanceRequest> request =
        received.size() <= kMaxInstanceRequestBytes ? decodeInstanceRequest(received) : std::nullopt;
    if (request && requestHandler) {
        // The answer is a few bytes that the socket's buffer takes at once; it stays readable for the
        // peer after this side has closed.
        socket->write(kInstanceRequestTaken.data(), kInstanceRequestTaken.size());
        socket->flush();
    }
    finish(socket);
    if (!request || !requestHandler) return;
    const RequestHandler handler = requestHandler;  // the handler may leave the registry
    handler(*request);
}

std::vector<qint32> InstanceRegistry::runningInstances(const QString& folder, qint32 exceptId) {
    std::vector<qint32> ids;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QString stem = name.chopped(5);
        bool ok = false;
        const qint32 id = stem.toInt(&ok);
        // Only the spelling an instance writes: "0101" or " 101" would be the lock of 101 a second time.
        if (!ok || id <= 0 || id == exceptId || stem != QString::number(id)) continue;
        const InstanceAddress address = instanceAddress(folder, id);
        const bool held = InstanceLock::isHeld(lockPath(folder, id), [&address] {
            if (!address.path.isEmpty()) ::unlink(address.path.constData());
        });
        if (held) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

Delivery InstanceRegistry::send(const QString& folder, qint32 id, InstanceRequest request) {
    return sendTo(instanceAddress(folder, id), encodeInstanceRequest(request));
}

}  // namespace platform::services
