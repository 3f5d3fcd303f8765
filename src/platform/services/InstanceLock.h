#pragma once
// The lock file an instance holds for as long as it runs (an exclusive flock). A lock file that no
// process holds is left over from an instance that ended without leaving, and may be removed.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::services {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates and locks the file at `path`; an invalid lock, with the reason in `error`, when that fails
    // (another process holds it, or the file cannot be made).
    static InstanceLock acquire(const QString& path, QString* error);

    bool isValid() const { return lockFd >= 0; }
    // Removes the file and lets the lock go.
    void release();

    // Whether another open holds the lock at `path`. A file nobody holds is removed, `onStale` first
    // running while the probe holds it (to remove what belongs with it).
    static bool isHeld(const QString& path, const std::function<void()>& onStale);

private:
    InstanceLock(int fd, QByteArray path) : lockFd(fd), lockPath(std::move(path)) {}
    int lockFd = -1;
    QByteArray lockPath;
};

}  // namespace platform::services
