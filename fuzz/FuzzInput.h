#pragma once
// What the fuzz targets share: the input as lines (so that starting inputs can be written as text) and a
// check that stops the run when an invariant of a reader does not hold.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The first `count` lines of the input (parts ended by `separator`), the last one holding the rest;
// missing lines are empty.
inline QList<QByteArray> lines(const std::uint8_t* data, std::size_t size, int count, char separator = '\n') {
    QList<QByteArray> parts;
    QByteArray rest = bytes(data, size);
    for (int i = 0; i + 1 < count; ++i) {
        const qsizetype end = rest.indexOf(separator);
        parts.append(end < 0 ? rest : rest.left(end));
        rest = end < 0 ? QByteArray() : rest.mid(end + 1);
    }
    parts.append(rest);
    return parts;
}

// Aborts, so that libFuzzer keeps the input, when `holds` is false.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
