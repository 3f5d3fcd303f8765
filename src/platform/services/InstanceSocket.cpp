#include "platform/services/InstanceSocket.h"

#include "platform/services/InstanceRequest.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::services {

namespace {

// Qt's local server may make a temporary name beside the socket's; leave room for it too.
constexpr size_t kPathReserve = 8;

QString describe(const QString& what, int err) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(err)));
}

}  // namespace

InstanceAddress instanceAddress(const QString& folder, qint32 id) {
    InstanceAddress result;
    result.address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(QStringLiteral("%1/%2.sock").arg(folder).arg(id));
    if (static_cast<size_t>(path.size()) + kPathReserve < sizeof(result.address.sun_path)) {
        std::memcpy(result.address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        result.length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(path.size()) + 1);
        result.path = path;
        return result;
    }
    const QByteArray folderHash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex().left(32);
    const QByteArray name = "brisel-" + folderHash + '-' + QByteArray::number(id);
    // An abstract name starts with a zero byte and is not terminated.
    std::memcpy(result.address.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    result.length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(name.size()));
    return result;
}

int listenAt(const InstanceAddress& address, QString* error) {
    const QString what =
        address.path.isEmpty() ? QStringLiteral("local socket") : QFile::decodeName(address.path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        if (error) *error = describe(what, errno);
        return -1;
    }
    auto fail = [&](int err) {
        ::close(fd);
        if (error) *error = describe(what, err);
        return -1;
    };
    // The caller holds this id's lock, so a socket file already there is a leftover of an ended run.
    if (!address.path.isEmpty()) ::unlink(address.path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0)
        return fail(errno);
    // Nobody can connect before listen(), so tightening the mode here leaves no window.
    if (!address.path.isEmpty() && ::chmod(address.path.constData(), 0600) != 0) {
        const int err = errno;
        ::unlink(address.path.constData());
        return fail(err);
    }
    if (::listen(fd, 8) != 0) {
        const int err = errno;
        if (!address.path.isEmpty()) ::unlink(address.path.constData());
        return fail(err);
    }
    return fd;
}

Delivery sendTo(const InstanceAddress& address, const QByteArray& message, int answerMilliseconds) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Delivery::Unreachable;
    // A local connect either completes at once or fails (EAGAIN: the listener's backlog is full).
    int connected;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        ::close(fd);
        return Delivery::Unreachable;
    }
    ssize_t written;
    do {
        written = ::send(fd, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL);
    } while (written < 0 && errno == EINTR);
    if (written != message.size()) {
        ::close(fd);
        return Delivery::NotTaken;
    }
    // The answer is a few bytes; anything else, the peer closing, or silence until the limit is a request
    // that was not taken.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMilliseconds);
    char answer[16];
    std::size_t received = 0;
    Delivery delivery = Delivery::NotTaken;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::recv(fd, answer + received, sizeof answer - received, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        received += static_cast<std::size_t>(n);
        const QByteArrayView seen(answer, static_cast<qsizetype>(received));
        if (seen == kInstanceRequestTaken) {
            delivery = Delivery::Taken;
            break;
        }
        if (!kInstanceRequestTaken.startsWith(seen)) break;
    }
    ::close(fd);
    return delivery;
}

std::optional<uid_t> peerUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return credentials.uid;
}

}  // namespace platform::services
