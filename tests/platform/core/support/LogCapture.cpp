/*
 * Collects system log messages for a test from construction until destruction, with a mutex around
 * each access to the list so that messages may arrive on another thread.
 */
#include "LogCapture.h"

#include "platform/api/SystemLog.h"

namespace testing_support {

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, so the destructor has to unset it.
    platform::setSystemLogSink([this](const QString& message) {
        std::lock_guard lock(mutex);
        logged << message;
    });
}

LogCapture::~LogCapture() { platform::setSystemLogSink(nullptr); }

QStringList LogCapture::messages() const {
    std::lock_guard lock(mutex);
    return logged;
}

QStringList LogCapture::containing(const QString& text) const {
    std::lock_guard lock(mutex);
    return logged.filter(text);
}

void LogCapture::clear() {
    std::lock_guard lock(mutex);
    logged.clear();
}

}  // namespace testing_support
