/*
 * Installs a log sink that appends each line to a list under a lock. The sink holds this object's
 * address, so the destructor has to remove it; it restores no earlier sink.
 */
#include "support/LogCapture.h"

#include "platform/api/SystemLog.h"

namespace testSupport {

LogCapture::LogCapture() {
    platform::setSystemLogSink([this](const QString& line) {
        std::lock_guard lock(mutex);
        captured << line;
    });
}

LogCapture::~LogCapture() { platform::setSystemLogSink(nullptr); }

QStringList LogCapture::lines() const {
    std::lock_guard lock(mutex);
    return captured;
}

QStringList LogCapture::containing(const QString& text) const {
    std::lock_guard lock(mutex);
    return captured.filter(text);
}

void LogCapture::clear() {
    std::lock_guard lock(mutex);
    captured.clear();
}

}  // namespace testSupport
