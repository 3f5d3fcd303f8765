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

enum class Delivery {
    Taken,        // the peer answered that it took the request
    NotTaken,     // connected, but the peer closed or went silent without taking it
    Unreachable,  // nothing listens at the address
};

// How long a sender waits for the receiving instance to answer: its main thread may be busy for a moment.
inline constexpr int kAnswerMilliseconds = 2000;

// Connects, writes `message` and waits, at most `answerMilliseconds` of real time (the answer comes from
// another process), for the peer to answer that it took it.
Delivery sendTo(const InstanceAddress& address, const QByteArray& message,
                int answerMilliseconds = kAnswerMilliseconds);

// The user on the other end of a connected local socket.
std::optional<uid_t> peerUser(int fd);

}  // namespace platform::services
