#include "engines/ReportFile.h"

#include "platform/api/Paths.h"
#include "platform/api/Time.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimeZone>

#include <cstdio>
#include <unistd.h>

namespace ReportFile {

bool write(const QString& fileName, const QString& text) {
    const QString target = platform::paths::reportPath(fileName);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    // QTemporaryFile creates its file with O_CREAT | O_EXCL and a random name.
    QTemporaryFile temporary(folder + QLatin1Char('/') + QFileInfo(target).fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open()) return false;
    const QByteArray bytes = text.toUtf8();
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return false;
    temporary.close();
    // rename(2) replaces the target entry itself, also when that entry is a symbolic link.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

QString timestamp() {
    return platform::clock::now()
               .toTimeZone(QTimeZone::utc())
               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" +0000");
}

}  // namespace ReportFile
