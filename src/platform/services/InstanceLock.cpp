#include "platform/services/InstanceLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::services {

namespace {

// Whether `fd` is still the file at `path`: a prober may have removed it between our open and our lock.
bool isSameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.constData(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : lockFd(std::exchange(other.lockFd, -1)), lockPath(std::move(other.lockPath)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        lockFd = std::exchange(other.lockFd, -1);
        lockPath = std::move(other.lockPath);
    }
    return *this;
}

InstanceLock InstanceLock::acquire(const QString& path, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    auto fail = [&](const QString& reason) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, reason);
        return InstanceLock();
    };
    // A prober that found the file of an earlier holder holds it for a moment and then removes it, so a
    // lock that is taken, or a file that is gone once locked, is tried again a few times.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK || err == EINTR) {
                ::sched_yield();
                continue;
            }
            return fail(QString::fromLocal8Bit(std::strerror(err)));
        }
        if (isSameFile(fd, native)) {
            const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t written =
                    ::write(fd, pid.constData(), static_cast<size_t>(pid.size()));
            }
            return InstanceLock(fd, native);
        }
        ::close(fd);
    }
    return fail(QStringLiteral("held by another process"));
}

void InstanceLock::release() {
    if (lockFd < 0) return;
    // Removed while still held, so no prober can take the name for a stale file meanwhile.
    ::unlink(lockPath.constData());
    ::close(lockFd);
    lockFd = -1;
}

bool InstanceLock::isHeld(const QString& path, const std::function<void()>& onStale) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }
    if (isSameFile(fd, native)) {
        if (onStale) onStale();
        ::unlink(native.constData());
    }
    ::close(fd);
    return false;
}

}  // namespace platform::services
