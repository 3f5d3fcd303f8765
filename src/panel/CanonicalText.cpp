/*
 * Compares, searches and trims text so that equivalent spellings count as equal. Both sides are
 * composed to form C first, so "é" as one code point matches "e" followed by a combining accent.
 */
#include "panel/CanonicalText.h"

namespace CanonicalText {

QString canonical(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// The plain comparison comes first and spares identical strings the normalization.
bool equals(const QString& a, const QString& b) { return a == b || canonical(a) == canonical(b); }

bool contains(const QString& haystack, const QString& needle) {
    return canonical(haystack).contains(canonical(needle));
}

bool hasPrefix(const QString& text, const QString& prefix) {
    return canonical(text).startsWith(canonical(prefix));
}

bool hasSuffix(const QString& text, const QString& suffix) {
    return canonical(text).endsWith(canonical(suffix));
}

// Composes after lowering, so the result itself is in form C.
QString lowercased(const QString& text) { return canonical(text.toLower()); }

// Line breaks are not space separators and therefore stay.
static bool isHorizontalSpace(char32_t c) {
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

QString trimmingSpaces(const QString& text) {
    // Space separators all lie in the basic plane, so code units can be tested one by one.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin).unicode())) ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1).unicode())) --end;
    return text.mid(begin, end - begin);
}

}  // namespace CanonicalText
