#pragma once
// Reading the defaults file, and keeping a file that cannot be read out of the way of the next write.

#include "platform/api/Value.h"

#include <QString>
#include <QStringList>

namespace platform {

struct DefaultsFileContents {
    ValueMap values;
    // Set when the file could not be read and could not be renamed aside either: it must be renamed
    // before the file is written, so that it is never overwritten.
    bool setAsidePending = false;
    // What the system log should learn.
    QStringList messages;
};

// A missing file reads as empty. A file that cannot be read or does not hold a JSON dictionary is renamed
// to "<path>.corrupt-YYYYMMDD-HHMMSS" (the time source's wall clock in UTC, which must be installed) and
// reads as empty. A `null` in the dictionary, at any depth, is left out of it with a message naming its
// place; everything else is kept.
DefaultsFileContents readDefaultsFile(const QString& path);

// Renames the file at `path` aside under a time-stamped name that does not exist yet; true when there
// is nothing at `path` any more. `keptAs` receives the new name.
bool setDefaultsFileAside(const QString& path, QString* keptAs, QString* error);

}  // namespace platform
