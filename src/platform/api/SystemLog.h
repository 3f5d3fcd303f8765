#pragma once
// The system log: one line per message to standard error ("brisel[pid]: …") and to syslog. The message
// is always the argument of a fixed format, never a format itself.

#include <QString>

#include <functional>

namespace platform {

void systemLog(const QString& message);

// Tests and the script driver can watch what is logged; an empty sink stops watching.
void setSystemLogSink(std::function<void(const QString&)> sink);

}  // namespace platform
