/*
 * Creates first and judges afterwards: mkdir settles whether something already stands at the path,
 * and the checks then run on whatever is there, new or old.
 */
#include "platform/services/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::services {

namespace {

QString describe(const QString& path, int err) {
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
}

}  // namespace

std::optional<QString> preparePrivateFolder(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    QDir().mkpath(parent);  // a failure shows in the mkdir below with its reason
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return describe(path, errno);

    struct stat info {};
    // lstat looks at a link itself rather than its target, which is what lets the next line refuse
    // it.
    if (::lstat(native.constData(), &info) != 0) return describe(path, errno);
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) return describe(path, ENOTDIR);
    if (info.st_uid != ::geteuid()) return QStringLiteral("%1: owned by another user").arg(path);
    // A folder at 0755 leaves 055 under the mask and is set to 0700; one at 0700 leaves 0 and is
    // untouched.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) return describe(path, errno);
    return std::nullopt;
}

}  // namespace platform::services
