#pragma once
// Writing values of XDG desktop entry files: the quoting of one argument of an Exec line, and the
// escapes of a string value.

#include <QString>

namespace platform::services {

// One argument of an Exec line, always in double quotes, so that blanks, quotes, '$', '`', '\' and
// field-code '%' in it are taken literally and never change the command.
QString quoteExecArgument(const QString& argument);

// A value as written after "Key=": backslash, line feed, tab and carriage return escaped.
QString escapeEntryValue(const QString& value);

}  // namespace platform::services
