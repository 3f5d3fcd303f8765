#pragma once
// Collects what is written to the system log while it lives. Thread-safe: background work may log.

#include <QString>
#include <QStringList>

#include <mutex>

namespace testSupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    // The lines that contain `text`.
    QStringList containing(const QString& text) const;
    void clear();

private:
    mutable std::mutex mutex;
    QStringList captured;
};

}  // namespace testSupport
