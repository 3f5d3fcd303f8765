#include "platform/api/SystemLog.h"

#include <cerrno>
#include <memory>
#include <mutex>

#include <syslog.h>
#include <unistd.h>

namespace platform {

namespace {

using Sink = std::function<void(const QString&)>;

// Constant-initialised, so they outlive every static that might still log while the program exits.
constinit std::mutex sinkMutex;
constinit std::shared_ptr<const Sink> sinkSlot;

void writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // nowhere left to report a failing standard error
        }
        data += written;
        left -= written;
    }
}

}  // namespace

void systemLog(const QString& message) {
    // One message is one line, so line breaks inside it become blanks.
    QString line = message;
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    const QByteArray utf8 = line.toUtf8();

    static std::once_flag opened;
    std::call_once(opened, [] { openlog("brisel", LOG_PID, LOG_USER); });
    // The message is the argument of a fixed format: a '%' in it is printed, never interpreted.
    syslog(LOG_NOTICE, "%s", utf8.constData());

    // Built whole and written with one call, so lines from different threads do not interleave.
    writeAll(STDERR_FILENO,
             "brisel[" + QByteArray::number(static_cast<qint64>(::getpid())) + "]: " + utf8 + "\n");

    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = sinkSlot;
    }
    if (sink) (*sink)(message);
}

void setSystemLogSink(std::function<void(const QString&)> sink) {
    std::shared_ptr<const Sink> replacement = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex);
    sinkSlot = std::move(replacement);
}

}  // namespace platform
