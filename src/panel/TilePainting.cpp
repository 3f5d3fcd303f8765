/*
 * Places and draws single pieces of a tile: boxes along a row, and text that is elided, shrunk or
 * wrapped to a width. The text functions share a tolerance of 0.01, so rounding in a measured
 * width does not make a fitting text count as too wide.
 */
#include "panel/TilePainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace tilePainting {

QRectF LeadingRow::next(double width, double top, double height, double spacing) {
    // No spacing comes before the first box. In an area from 0 to 100 with spacing 8, widths 20
    // and 30 start at 0 and 28, or at 80 and 42 from right to left.
    if (offset > 0) offset += spacing;
    const double x = rtl ? area.right() - offset - width : area.left() + offset;
    offset += width;
    return QRectF(x, top, width, height);
}

QString elided(const QString& text, const platform::ui::UiFont& font, double width) {
    if (platform::ui::textWidth(text, font) <= width + 0.01) return text;
    return QFontMetricsF(font.font()).elidedText(text, Qt::ElideRight, width);
}

platform::ui::UiFont monogramFont(const QString& text, const platform::ui::UiFont& font, double width) {
    const double natural = platform::ui::textWidth(text, font);
    if (natural <= width + 0.01 || natural <= 0) return font;
    platform::ui::UiFont fitted = font;
    // Size 20 with a natural width of 30 and a box of 15 gives size 10. The loop below corrects
    // what remains, and its lower bound of 1 makes sure it ends.
    fitted.size = font.size * width / natural;
    // Glyph advances do not scale quite in proportion to the size.
    while (platform::ui::textWidth(text, fitted) > width + 0.01 && fitted.size > 1) fitted.size *= 0.97;
    return fitted;
}

void drawMonogram(QPainter& painter, const QRectF& box, const QString& text, const platform::ui::UiFont& font,
                  const QColor& color) {
    drawLine(painter, box, text, monogramFont(text, font, box.width()), color, Align::center, false);
}

std::vector<QString> wrapped(const QString& text, const platform::ui::UiFont& font, double width) {
    // Empty text still gives one line, an empty one.
    if (text.isEmpty() || platform::ui::textWidth(text, font) <= width + 0.01) return {text};
    QTextLayout layout(text, font.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        // A line's range can include the space it broke at, which is trimmed off.
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (lines.empty()) lines.push_back(text);
    return lines;
}

void drawLine(QPainter& painter, const QRectF& box, const QString& text, const platform::ui::UiFont& font,
              const QColor& color, Align align, bool rightToLeft) {
    // Measured once where it fits, as most texts do.
    QString shown = text;
    double w = platform::ui::textWidth(text, font);
    if (w > box.width() + 0.01) {
        shown = elided(text, font, box.width());
        w = platform::ui::textWidth(shown, font);
    }
    double x = box.left();
    if (align == Align::center) {
        // True for leading text in a right-to-left layout and for trailing text in a left-to-right
        // one; both end at the right edge.
        x = box.left() + (box.width() - w) / 2;
    } else if ((align == Align::leading) == rightToLeft) {
        x = box.right() - w;
    }
    const double lineH = platform::ui::lineHeight(font);
    const double baseline = box.top() + (box.height() - lineH) / 2 + platform::ui::ascent(font);
    platform::ui::drawText(painter, QPointF(x, baseline), shown, font, color);
}

}  // namespace tilePainting
