/*
 * Gives the diagnostics a UTF-8 report writer and a matching time stamp.
 */
#include "engines/ReportFile.h"

#include "platform/api/AtomicFile.h"
#include "platform/api/Paths.h"
#include "platform/api/Time.h"

#include <QTimeZone>

namespace ReportFile {

bool write(const QString& fileName, const QString& text) {
    return platform::writeFileAtomically(platform::paths::reportPath(fileName), text.toUtf8());
}

QString timestamp() {
    // The conversion to UTC comes first because the offset in the text is fixed.
    return platform::clock::now()
               .toTimeZone(QTimeZone::utc())
               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" +0000");
}

}  // namespace ReportFile
