#pragma once
// Text tests in which canonically equivalent Unicode sequences match (a decomposed "ä" equals a
// precomposed one), locale-independent lower-casing, and trimming of horizontal whitespace.
// Thread-safe.

#include <QString>

namespace CanonicalText {

// The composed normal form, in which canonically equivalent texts are equal code unit by code unit.
QString canonical(const QString& text);

bool equals(const QString& a, const QString& b);
bool contains(const QString& haystack, const QString& needle);
bool hasPrefix(const QString& text, const QString& prefix);
bool hasSuffix(const QString& text, const QString& suffix);

// The Unicode lower-case mapping, without regard to the locale, in canonical form.
QString lowercased(const QString& text);

// Trims the Unicode space separators and the tab from both ends; line breaks stay.
QString trimmingSpaces(const QString& text);

}  // namespace CanonicalText
