#include "platform/services/ProcessStatus.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <signal.h>

namespace platform::services {

bool isProcessRunning(qint32 pid) {
    if (pid <= 0) return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    // An ended process stays listed as a zombie until its parent reaps it; its state tells.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // "pid (name) S ...": the name may hold blanks and parentheses, so the state follows the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size()) return true;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

}  // namespace platform::services
