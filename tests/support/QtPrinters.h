/*
 * Gives googletest a `PrintTo` for each type, found through the namespace of the argument: the Qt
 * types' overloads are therefore global, and the one for `Value` stands in `platform`.
 */
#pragma once
// Readable failure messages for Qt texts, addresses and the platform's values in tests.

#include "platform/api/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Two texts print as ["a", "b"], an empty list as [].
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(list[i], out);
    }
    *out << ']';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }

inline void PrintTo(const QUrl& url, std::ostream* out) {
    *out << '<' << url.toString().toStdString() << '>';
}

namespace platform {
// The JSON bytes are a temporary that lives until the statement ends, long enough for the stream
// to copy them.
inline void PrintTo(const Value& value, std::ostream* out) { *out << toJson(value).constData(); }
}  // namespace platform
