// The dashboard and capsule looks of a tile: the ring tile, the plain and the tinted capsule row with
// their badges, and the tile of a wide captured image.

#include "base/Localization.h"
#include "panel/PanelTileView.h"
#include "panel/TilePainting.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using tilePainting::Align;
using tilePainting::LeadingRow;

namespace {

constexpr double kRing = 34;
constexpr double kBadge = 30;
constexpr double kPadding = 10;

QColor capsuleBlue() {
    static const QColor color = rgb(0.2, 0.52, 0.96);
    return color;
}

// The ring's centre number and the value line: texts the view framework looks up with an integer
// placeholder.
QString percentLine(double value, const char* key) {
    // Shared by painting and by `tileSize`. `key` must hold exactly one integer placeholder; the
    // dash replaces the whole text, percent sign included.
    const auto whole = wholePercent(value);
    if (!whole) return QStringLiteral("–");
    return frameworkText(QString::fromLatin1(key), {*whole});
}

}  // namespace

void PanelTileView::paintRingTile(QPainter& painter, const QRectF& rect) const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    fillContinuousRoundedRect(painter, rect, 14, tileFill());
    const QRectF inner = rect.adjusted(kPadding, 0, -kPadding, 0);
    LeadingRow row(inner, rtl);
    const double value = statValue().value_or(0);
    paintRing(painter, row.next(kRing, rect.center().y() - kRing / 2, kRing), value);
    const UiFont titleFont{11, FontWeight::medium};
    const UiFont valueFont{13, FontWeight::semibold};
    const double textWidth = std::max(0.0, inner.width() - kRing - 8);
    // Neither text has a line limit: a title wider than the column goes on in a second line.
    const std::vector<QString> title = tilePainting::wrapped(titleText(), titleFont, textWidth);
    const std::vector<QString> percent =
        tilePainting::wrapped(percentLine(value, "%lld %%"), valueFont, textWidth);
    const double titleH = lineHeight(titleFont);
    const double valueH = lineHeight(valueFont);
    const double height =
        static_cast<double>(title.size()) * titleH + static_cast<double>(percent.size()) * valueH;
    double y = rect.center().y() - height / 2;
    const QRectF column = row.next(textWidth, y, height, 8);
    for (const QString& line : title) {
        tilePainting::drawLine(painter, QRectF(column.left(), y, column.width(), titleH), line, titleFont,
                               foreground(Foreground::secondary), Align::leading, rtl);
        y += titleH;
    }
    for (const QString& line : percent) {
        tilePainting::drawLine(painter, QRectF(column.left(), y, column.width(), valueH), line, valueFont,
                               foreground(Foreground::primary), Align::leading, rtl);
        y += valueH;
    }
}

void PanelTileView::paintRing(QPainter& painter, const QRectF& box, double value) const {
    painter.save();
    const QRectF circle = box;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, static_cast<int>(std::lround(255 * 0.14))), 3.5));
    painter.drawEllipse(circle);
    const double fraction = std::isfinite(value) ? std::clamp(value / 100, 0.0, 1.0) : 0.0;
    if (fraction > 0) {
        QPen arc(accent(), 3.5, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // From the top, clockwise: Qt counts angles anticlockwise from three o'clock in 1/16 degrees.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(fraction * 360 * 16)));
    }
    painter.restore();
    tilePainting::drawLine(painter, box, percentLine(value, "%lld"), UiFont{10, FontWeight::bold},
                           foreground(Foreground::primary), Align::center, false);
}

void PanelTileView::paintCapsuleRow(QPainter& painter, const QRectF& rect, bool tinted) const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor fill = tinted ? withOpacity(capsuleBlue(), byHover(0.16, 0.26)) : tileFill();
    fillContinuousRoundedRect(painter, rect, 23, fill);
    const QRectF inner = rect.adjusted(kPadding, 0, -kPadding, 0);
    LeadingRow row(inner, rtl);
    paintBadge(painter, row.next(kBadge, rect.center().y() - kBadge / 2, kBadge), tinted);
    const UiFont titleFont{11.5, FontWeight::semibold};
    const UiFont subtitleFont{10};
    const auto subtitle = subtitleText();
    const double titleH = lineHeight(titleFont);
    const double subtitleH = subtitle ? lineHeight(subtitleFont) : 0;
    const double top = rect.center().y() - (titleH + subtitleH) / 2;
    const QRectF column = row.next(std::max(0.0, inner.width() - kBadge - 9), top, titleH + subtitleH, 9);
    tilePainting::drawLine(painter, QRectF(column.left(), top, column.width(), titleH), titleText(),
                           titleFont, foreground(Foreground::primary), Align::leading, rtl);
    if (subtitle) {
        tilePainting::drawLine(painter, QRectF(column.left(), top + titleH, column.width(), subtitleH),
                               *subtitle, subtitleFont, foreground(Foreground::secondary), Align::leading,
                               rtl);
    }
}

void PanelTileView::paintBadge(QPainter& painter, const QRectF& box, bool filled) const {
    const double size = box.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(filled ? capsuleBlue()
                            : QColor(255, 255, 255, static_cast<int>(std::lround(255 * 0.92))));
    painter.drawEllipse(box);
    painter.restore();
    const QColor color = filled ? QColor(Qt::white) : accent();
    const double glyph = 0.56 * size;
    QRectF square(0, 0, glyph, glyph);
    square.moveCenter(box.center());
    if (const auto image = itemImage(); image && !image->isNull()) {
        drawTemplateAspectFit(painter, visiblePart(*image), square, color);
    } else if (const auto name = symbol(); name && hasSymbol(*name)) {
        drawSymbol(painter, box, *name, filled ? 0.5 * size : glyph - 2, FontWeight::semibold, color);
    } else {
        const UiFont font{filled ? 0.48 * size : glyph - 3, FontWeight::bold, FontDesign::rounded};
        tilePainting::drawMonogram(painter, box, monogram(), font, color);
    }
}

void PanelTileView::paintValueGlyphTile(QPainter& painter, const QRectF& rect) const {
    const QColor tint = accent();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, withOpacity(tint, byHover(0.30, 0.42)));
    gradient.setColorAt(1, withOpacity(tint, 0.12));
    fillContinuousRoundedRect(painter, rect, 16, gradient);
    const QRectF inner = rect.adjusted(13, 0, -13, 0);
    const UiFont captionFont{9.5, FontWeight::medium};
    const double captionH = lineHeight(captionFont);
    const double top = rect.center().y() - (24 + 4 + captionH) / 2;
    if (const auto image = itemImage()) {
        const QSizeF size = image->deviceIndependentSize();
        const double width = std::min(inner.width(), size.width() * 24 / size.height());
        drawAspectFit(painter, *image, QRectF(inner.center().x() - width / 2, top, width, 24));
    }
    tilePainting::drawLine(painter, QRectF(inner.left(), top + 28, inner.width(), captionH), titleText(),
                           captionFont, foreground(Foreground::secondary), Align::center,
                           layoutDirection() == Qt::RightToLeft);
}

QSize PanelTileView::tileSize() const {
    if (!measuredSize) measuredSize = measureTile();
    return *measuredSize;
}

QSize PanelTileView::measureTile() const {
    switch (look()) {
        case TileLook::ring:
        case TileLook::plainCapsule:
        case TileLook::tintedCapsule:
        case TileLook::valueGlyph:
            return QSize(0, 46);
        case TileLook::strip:
            return QSize(0, 36);
        case TileLook::grid:
            break;
    }
    // The grid: at least 52 square, wider for a wide value glyph and its padding.
    double upper = 24;
    if (const auto value = statValue()) {
        upper = textWidth(percentLine(*value, "%lld%%"), UiFont{13, FontWeight::semibold});
    } else if (const auto image = itemImage(); image && !image->isNull()) {
        const double maxWidth = isValueGlyph() ? 42 : 24;
        upper = aspectFit(image->deviceIndependentSize(), QRectF(0, 0, maxWidth, 24)).width();
    }
    const QString caption = titleText().isEmpty() ? QStringLiteral(" ") : titleText();
    const double captionWidth = std::min(58.0, textWidth(caption, UiFont{8.5}));
    const double content = std::max({52.0, upper, captionWidth});
    const double padding = isValueGlyph() ? 18 : 0;
    return QSize(static_cast<int>(std::ceil(content + padding)), 52);
}
