#pragma once
// The local socket an instance listens on for requests: "<folder>/<id>.sock" when that path fits a
// socket address, else a name in the abstract namespace made from the folder and the id (which any
// user could reach, so the receiving side checks who connected).

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

namespace platform::services {

struct InstanceAddress {
    sockaddr_un address{};
    socklen_t length = 0;
    QByteArray path;  // the socket file; empty for an abstract name
};

InstanceAddress instanceAddress(const QString& folder, qint32 id);

// A listening socket at `address` that only this user can connect to; -1 with the reason in `error`.
int listenAt(const InstanceAddress& address, QString* error);

// Connects, writes `message` and closes, without waiting for the peer: a request is a few bytes that
// the socket's buffer takes at once. Answers whether the whole message was handed over.
bool sendTo(const InstanceAddress& address, const QByteArray& message);

// The user on the other end of a connected local socket.
std::optional<uid_t> peerUser(int fd);

}  // namespace platform::services
