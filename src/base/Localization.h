#pragma once
// The lookups every visible text passes through, except the fixed literals the features name.

#include "platform/api/Format.h"

#include <QString>

#include <vector>

// The text of `key` in the "Localizable" table of the applied language, the key itself when the table
// has none. Safe from any thread.
QString L(const QString& key);
// The looked-up text used as a format and filled without a locale. A conversion that does not fit its
// argument (a translation's mistake) is left as written, never undefined.
QString L(const QString& key, const std::vector<platform::FormatArg>& args);

// The view framework's own lookup: the main bundle's table, in the language the program started in
// (not the one applied since), with the key itself as the fallback. Safe from any thread.
QString frameworkText(const QString& key);
QString frameworkText(const QString& key, const std::vector<platform::FormatArg>& args);
