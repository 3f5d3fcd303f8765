/*
 * Leaves an absolute XDG_RUNTIME_DIR alone and otherwise prepares a per-user folder and exports
 * it.
 */
#include "platform/services/RuntimeFolder.h"

#include "platform/services/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace platform::services {

namespace {

QString userName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    // Without a named account the number serves, so user 1000 gets "runtime-1000".
    return QString::number(::geteuid());
}

}  // namespace

bool exportRuntimeFolder() {
    if (QDir::isAbsolutePath(qEnvironmentVariable("XDG_RUNTIME_DIR"))) return true;
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + userName();
    // A value here is the reason of a failure.
    if (preparePrivateFolder(folder)) return false;
    // Overwrites, since a relative value counts as missing too.
    return ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(folder).constData(), 1) == 0;
}

}  // namespace platform::services
