#pragma once
// XDG desktop entry files: the quoting of one argument of an Exec line and the escapes of a string
// value when writing; the keys of the main group and the program of an Exec line when reading.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace platform::services {

// One argument of an Exec line, always in double quotes, so that blanks, quotes, '$', '`', '\' and
// field-code '%' in it are taken literally and never change the command.
QString quoteExecArgument(const QString& argument);

// A value as written after "Key=": backslash, line feed, tab and carriage return escaped.
QString escapeEntryValue(const QString& value);

// The keys of the "[Desktop Entry]" group with their values, escapes undone; localised keys ("Name[de]")
// and comments are left out, and the first of a repeated key counts. Absent when there is no such group.
std::optional<QHash<QString, QString>> readMainGroup(const QByteArray& contents);

// The program an Exec value starts: its first argument, unquoted, with "%%" read as "%". Absent when the
// value is empty or a quote is not closed.
std::optional<QString> execProgram(const QString& exec);

}  // namespace platform::services
