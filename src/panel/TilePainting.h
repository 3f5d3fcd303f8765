#pragma once
// Small helpers the tile looks and the panel's painted views share: horizontal placement that follows
// the layout direction, one-line text with a tail ellipsis, and vertical centring of text lines.

#include "platform/ui/Fonts.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace tilePainting {

// Lays out a horizontal stack from the leading edge of `area`: each `next` takes the next `width`
// points after `spacing`, mirrored in a right-to-left layout.
class LeadingRow {
public:
    LeadingRow(const QRectF& area, bool rightToLeft) : area(area), rtl(rightToLeft) {}
    // The next slot, `top` and `height` as given.
    QRectF next(double width, double top, double height, double spacing = 0);
    // The leading x of the next slot (without spacing), in left-to-right terms.
    double used() const { return offset; }

private:
    QRectF area;
    bool rtl;
    double offset = 0;
};

// Draws one line in `box`, cut with an ellipsis when it is wider; aligned to the leading edge, the
// trailing edge or the centre; its line box centred vertically in `box`.
enum class Align { leading, trailing, center };
void drawLine(QPainter& painter, const QRectF& box, const QString& text, const platform::ui::UiFont& font,
              const QColor& color, Align align, bool rightToLeft);
// The text cut with an ellipsis to `width`.
QString elided(const QString& text, const platform::ui::UiFont& font, double width);
// A monogram centred in `box`, never cut: one wider than the box ("SS" of a title beginning with "ß")
// is drawn at the size that fits it.
void drawMonogram(QPainter& painter, const QRectF& box, const QString& text, const platform::ui::UiFont& font,
                  const QColor& color);
// The font a monogram is drawn in: `font`, made smaller where the text is wider than `width`.
platform::ui::UiFont monogramFont(const QString& text, const platform::ui::UiFont& font, double width);
// The text broken into lines no wider than `width`: at word boundaries, inside a word that is wider
// on its own. An empty text is one empty line.
std::vector<QString> wrapped(const QString& text, const platform::ui::UiFont& font, double width);

}  // namespace tilePainting
