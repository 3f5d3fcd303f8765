#pragma once
// Writing a file so that readers see either its old or its new contents, never a part: a temporary file
// created exclusively beside the target under a name no one can guess, written, flushed to disk, then
// renamed over the target, and the folder's entry flushed too. Every file the program writes goes
// through here (the defaults, the login item's entry, the reports, the simulated desktop's state).
//
// The rename replaces the target's own entry: a symbolic link standing at the target is replaced by the
// new file, never followed, so a link planted in a shared folder (the reports go to /tmp) cannot make
// the program write anywhere else. The new file is readable and writable by its owner only.

#include <QByteArray>
#include <QString>

namespace platform {

// Creates the file's folder when missing. On failure the target is untouched, no temporary file is left
// behind and `error` (when given) says what went wrong. Thread-safe.
bool writeFileAtomically(const QString& path, const QByteArray& contents, QString* error = nullptr);

}  // namespace platform
