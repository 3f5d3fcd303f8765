#pragma once
// The desktop's own drawing of symbol names when no symbol renderer is given: a small table of symbol
// names drawn from the Material Icons font by ligature, a letter in a rounded box for the rest.

#include <QColor>
#include <QImage>
#include <QString>

namespace platform::desktop {

// An image of about `size` points square showing the symbol in `color`.
QImage fallbackSymbol(const QString& name, double size, const QColor& color);
// Whether the symbol has a glyph of its own (else it is drawn as a letter in a box).
bool hasSymbolGlyph(const QString& name);
// The UI font family for the bar's texts (Inter, DejaVu Sans as fallback).
QString barFontFamily();

}  // namespace platform::desktop
