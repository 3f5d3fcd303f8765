#include "platform/services/InstanceSocket.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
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

bool sendTo(const InstanceAddress& address, const QByteArray& message) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // A local connect either completes at once or fails (EAGAIN: the listener's backlog is full).
    int connected;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
    } while (connected != 0 && errno == EINTR);
    bool sent = false;
    if (connected == 0) {
        ssize_t written;
        do {
            written = ::send(fd, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL);
        } while (written < 0 && errno == EINTR);
        sent = written == message.size();
    }
    ::close(fd);
    return sent;
}

std::optional<uid_t> peerUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return credentials.uid;
}

}  // namespace platform::services
