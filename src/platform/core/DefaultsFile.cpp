/*
 * Reads a defaults file into a value map and renames a file that cannot be used out of the way.
 * Opening, reading, parsing and the check of the top level run in turn, and the first to fail
 * leaves a fault text; that text alone decides whether the file is set aside. If the rename fails
 * too, a flag in the returned contents carries the duty on to the next write.
 */
#include "platform/core/DefaultsFile.h"

#include "platform/api/Time.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#include <stdio.h>

namespace platform {

namespace {

// Places named in the log line at the most; a file full of nulls makes one line of reasonable length.
constexpr qsizetype kNamedPlaces = 10;

QString leftOutMessage(const QString& path, const QStringList& places) {
    QString named = places.mid(0, kNamedPlaces).join(QStringLiteral(", "));
    // With 12 places the first ten are named and the text ends in "and 2 more".
    if (places.size() > kNamedPlaces)
        named += QStringLiteral(" and %1 more").arg(places.size() - kNamedPlaces);
    return QStringLiteral(
               "Defaults file %1 holds null, which is no property-list value: left out at %2; "
               "every other value is kept")
        .arg(path, named);
}

}  // namespace

bool setDefaultsFileAside(const QString& path, QString* keptAs, QString* error) {
    // The platform's clock, so that a scripted run names the file the same way every time.
    const QString stem =
        path + QStringLiteral(".corrupt-") + clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem;
    // exists() follows links and is false for a dangling one, hence the second test. A second file
    // set aside within the same second gets "-2", a third "-3".
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QStringLiteral("-%1").arg(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(candidate).constData()) != 0) {
        // Nothing left to move counts as success and leaves keptAs untouched; persist() recognises
        // this case by the empty name.
        if (errno == ENOENT) return true;
        if (error) *error = QString::fromStdString(std::generic_category().message(errno));
        return false;
    }
    if (keptAs) *keptAs = candidate;
    return true;
}

DefaultsFileContents readDefaultsFile(const QString& path) {
    DefaultsFileContents contents;
    QFile file(path);
    if (!file.exists()) return contents;

    QString fault;
    if (!file.open(QIODevice::ReadOnly)) {
        fault = QStringLiteral("cannot be read (%1)").arg(file.errorString());
    } else {
        const QByteArray json = file.readAll();
        // After a failed read the bytes may be only part of the file, so they must not reach the
        // parser.
        if (file.error() != QFileDevice::NoError) {
            fault = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        } else {
            QString parseError;
            QStringList leftOut;
            const std::optional<Value> value = fromJson(json, &parseError, &leftOut);
            if (!value) {
                fault = QStringLiteral("does not parse (%1)").arg(parseError);
            } else if (!value->isDictionary()) {
                fault = QStringLiteral("does not hold a dictionary");
            } else {
                contents.values = *value->toDictionary();
                if (!leftOut.isEmpty()) contents.messages << leftOutMessage(path, leftOut);
            }
        }
        file.close();
    }
    // Nulls that were left out are no fault: the file then stays where it is.
    if (fault.isEmpty()) return contents;

    QString keptAs;
    QString renameError;
    if (setDefaultsFileAside(path, &keptAs, &renameError)) {
        contents.messages << QStringLiteral(
                                 "Defaults file %1 %2; it is kept as %3 and the defaults start empty")
                                 .arg(path, fault, keptAs);
    } else {
        // persist() tries the rename again before each write and writes nothing until it succeeds.
        contents.setAsidePending = true;
        contents.messages << QStringLiteral(
                                 "Defaults file %1 %2 and cannot be renamed aside (%3); the defaults start "
                                 "empty and the file is not overwritten")
                                 .arg(path, fault, renameError);
    }
    return contents;
}

}  // namespace platform
