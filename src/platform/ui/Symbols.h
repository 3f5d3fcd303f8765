#pragma once
// System symbols by name, drawn from the Material Icons font through a name table of our own. A symbol
// is absent for a name the table does not know (or when the font is not installed). The weather symbols
// also have a multicolour rendering: several glyphs in their own colours, one over the other.

#include "platform/ui/Fonts.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace platform::ui {

enum class SymbolRendering { monochrome, multicolor };

bool hasSymbol(const QString& name);
// Whether the symbol has colours of its own in the multicolour rendering.
bool hasMulticolorSymbol(const QString& name);

// The square a symbol of `pointSize` takes, in points.
double symbolExtent(double pointSize);

// The symbol as a template image (black, with the glyph's coverage as alpha), `symbolExtent` points
// square at `scale` pixels per point; absent for an unknown name.
std::optional<QImage> symbolImage(const QString& name, double pointSize,
                                  FontWeight weight = FontWeight::regular, double scale = 1.0);

// Draws the symbol centred in `box` in `color` (multicolour symbols in their own colours when asked
// for); answers false, drawing nothing, for an unknown name.
bool drawSymbol(QPainter& painter, const QRectF& box, const QString& name, double pointSize,
                FontWeight weight, const QColor& color,
                SymbolRendering rendering = SymbolRendering::monochrome);

}  // namespace platform::ui
