// The compact looks of a tile: the grid's small square and the strip's slim row.

#include "base/Localization.h"
#include "panel/PanelTileView.h"
#include "panel/StripRow.h"
#include "panel/TilePainting.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"

#include <QPainter>

#include <algorithm>

using namespace platform::ui;
using tilePainting::Align;
using tilePainting::LeadingRow;

void PanelTileView::paintGridTile(QPainter& painter, const QRectF& rect) const {
    fillContinuousRoundedRect(painter, rect, 13, tileFill());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = rect.adjusted(isValueGlyph() ? 9 : 0, 0, isValueGlyph() ? -9 : 0, 0);
    const UiFont captionFont{8.5};
    const double captionH = lineHeight(captionFont);
    const auto value = statValue();
    const UiFont percentFont{13, FontWeight::semibold};
    const double upperH = value ? lineHeight(percentFont) : 24;
    const double top = rect.center().y() - (upperH + 4 + captionH) / 2;
    if (value) {
        const auto whole = wholePercent(*value);
        const QString text = whole ? frameworkText(QStringLiteral("%lld%%"), {*whole}) : QStringLiteral("–");
        tilePainting::drawLine(painter, QRectF(inner.left(), top, inner.width(), upperH), text, percentFont,
                               foreground(Foreground::primary), Align::center, rtl);
    } else {
        const double maxWidth = isValueGlyph() ? 42 : 24;
        paintRawGlyph(painter, QRectF(inner.center().x() - maxWidth / 2, top, maxWidth, 24));
    }
    const QString caption = titleText().isEmpty() ? QStringLiteral(" ") : titleText();
    const double captionWidth = std::min(58.0, inner.width());
    tilePainting::drawLine(
        painter, QRectF(inner.center().x() - captionWidth / 2, top + upperH + 4, captionWidth, captionH),
        caption, captionFont, foreground(Foreground::secondary), Align::center, rtl);
}

void PanelTileView::paintRawGlyph(QPainter& painter, const QRectF& box) const {
    if (const auto image = itemImage(); image && !image->isNull()) {
        // A wide picture shows as it stands; any other stands in for a symbol, by its visible part.
        drawAspectFit(painter, isValueGlyph() ? *image : visiblePart(*image), box);
    } else if (const auto name = symbol(); name && hasSymbol(*name)) {
        drawSymbol(painter, box, *name, 0.8 * box.height(), FontWeight::medium, accent());
    } else {
        tilePainting::drawMonogram(painter, box, monogram(),
                                   UiFont{0.72 * box.height(), FontWeight::bold, FontDesign::rounded},
                                   foreground(Foreground::primary));
    }
}

// Hands the row everything it needs as plain values; `progress`, the hover animation's state from
// 0 to 1, becomes the row's `hovering`.
void PanelTileView::paintStripTile(QPainter& painter, const QRectF& rect) const {
    const StripRow row{titleText(), stripTrailing(), itemImage(), symbol(), accent(), progress};
    row.paint(painter, rect, layoutDirection() == Qt::RightToLeft);
}

void StripRow::paint(QPainter& painter, const QRectF& rect, bool rtl) const {
    if (hovering > 0) fillContinuousRoundedRect(painter, rect, 9, primaryColor(0.1 * hovering));
    const QRectF inner = rect.adjusted(10, 0, -10, 0);
    LeadingRow row(inner, rtl);
    const QRectF badge = row.next(24, rect.center().y() - 12, 24);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(badge);
    painter.restore();
    QRectF glyphBox(0, 0, 14, 14);
    glyphBox.moveCenter(badge.center());
    paintGlyph(painter, glyphBox);

    const UiFont titleFont{12, FontWeight::medium};
    const UiFont trailingFont{10.5, FontWeight::medium};
    const double available = std::max(0.0, inner.width() - 24 - 10);
    // Both texts at their own width when they fit; else the shorter keeps its width up to half the row
    // and the other is cut to what is left (less the spacer's 6).
    const double titleNeed = textWidth(title, titleFont);
    const double trailingNeed = trailing ? textWidth(*trailing, trailingFont) : 0;
    const double textRoom = std::max(0.0, available - (trailing ? 6 : 0));
    double titleWidth = titleNeed;
    double trailingWidth = trailingNeed;
    if (titleNeed + trailingNeed > textRoom) {
        const double half = textRoom / 2;
        if (titleNeed <= half) {
            trailingWidth = textRoom - titleNeed;
        } else if (trailingNeed <= half) {
            titleWidth = textRoom - trailingNeed;
        } else {
            titleWidth = half;
            trailingWidth = half;
        }
    }
    const double titleShown = titleWidth;
    tilePainting::drawLine(painter, row.next(titleShown, rect.top(), rect.height(), 10), title, titleFont,
                           foreground(Foreground::primary), Align::leading, rtl);
    if (trailing) {
        const QRectF end =
            rtl ? QRectF(inner.left(), rect.top(), trailingWidth, rect.height())
                : QRectF(inner.right() - trailingWidth, rect.top(), trailingWidth, rect.height());
        tilePainting::drawLine(painter, end, *trailing, trailingFont, foreground(Foreground::secondary),
                               Align::trailing, rtl);
    }
}

void StripRow::paintGlyph(QPainter& painter, const QRectF& box) const {
    if (image && !image->isNull()) {
        drawTemplateAspectFit(painter, visiblePart(*image), box, accent);
    } else if (symbol && hasSymbol(*symbol)) {
        drawSymbol(painter, box, *symbol, 12, FontWeight::semibold, accent);
    } else {
        tilePainting::drawMonogram(painter, box, letter(), UiFont{11, FontWeight::bold, FontDesign::rounded},
                                   accent);
    }
}

QString StripRow::letter() const { return monogramOf(title); }
