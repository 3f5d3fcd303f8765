#pragma once
// Writing a file so that readers see either its old or its new contents, never a part: a temporary file
// in the same folder, written, flushed to disk, then renamed over the target.

#include <QByteArray>
#include <QString>

namespace platform {

// Creates the file's folder when missing. On failure the target is untouched, no temporary file is left
// behind and `error` (when given) says what went wrong.
bool writeFileAtomically(const QString& path, const QByteArray& contents, QString* error = nullptr);

}  // namespace platform
