/*
 * Arranges items in wrapping rows with a single routine, `walk()`, behind both measuring and
 * placing, so a height computed for a width matches the rows placed at that width. The static
 * functions run it over given sizes, and the layout overrides run it over the items' size hints.
 * Nothing is cached, so each call asks the items again.
 */
#include "panel/TileFlow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUnproposedWidth = 320;

// The walk both questions share, over `count` tiles whose ideal sizes `sizeAt` gives (asked once each):
// calls `place` with each tile's index, top-left corner and size; answers the height.
template <class SizeAt, class Place>
double walk(double width, size_t count, double spacing, double lineSpacing, SizeAt sizeAt, Place place) {
    double x = 0, y = 0, rowHeight = 0;
    for (size_t i = 0; i < count; ++i) {
        const QSizeF size = sizeAt(i);
        // Spacing is already in `x`, so only the tile's own width is tested. With width 100,
        // spacing 10 and tiles of 40, 50 and 30, the second starts at 50 and ends exactly at 100,
        // so it stays; the third would start at 110 and wraps. The test on `x` keeps an overwide
        // first tile from leaving an empty row above it.
        if (x + size.width() > width && x > 0) {
            y += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        place(i, QPointF(x, y), size);
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The last row has no line spacing after it, and no tiles at all give 0.
    return y + rowHeight;
}

void placeNothing(size_t, QPointF, QSizeF) {}

}  // namespace

TileFlow::TileFlow(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), gap(spacing), lineGap(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

TileFlow::~TileFlow() {
    // The layout owns its items until `takeAt()` hands one to the caller. Deleting a widget's item
    // leaves the widget itself alone.
    for (QLayoutItem* item : items) delete item;
}

QSizeF TileFlow::sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& sizes,
                              double spacing, double lineSpacing) {
    const double width = proposedWidth.value_or(kUnproposedWidth);
    return QSizeF(width, walk(
                             width, sizes.size(), spacing, lineSpacing, [&](size_t i) { return sizes[i]; },
                             placeNothing));
}

std::vector<QRectF> TileFlow::placeSubviews(const QRectF& bounds, const std::vector<QSizeF>& sizes,
                                            double spacing, double lineSpacing) {
    std::vector<QRectF> places(sizes.size());
    walk(
        bounds.width(), sizes.size(), spacing, lineSpacing, [&](size_t i) { return sizes[i]; },
        [&](size_t i, QPointF at, QSizeF size) { places[i] = QRectF(bounds.topLeft() + at, size); });
    return places;
}

void TileFlow::addItem(QLayoutItem* item) { items.push_back(item); }

int TileFlow::count() const { return static_cast<int>(items.size()); }

QLayoutItem* TileFlow::itemAt(int index) const {
    // Qt walks a layout by index until it gets null, so an index out of range is a normal call.
    return index >= 0 && index < count() ? items[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* TileFlow::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items[static_cast<size_t>(index)];
    items.erase(items.begin() + index);
    return item;
}

QSizeF TileFlow::idealSize(size_t index) const { return QSizeF(items[index]->sizeHint()); }

int TileFlow::heightForWidth(int width) const {
    const double height = walk(
        width, items.size(), gap, lineGap, [this](size_t i) { return idealSize(i); }, placeNothing);
    // Rounded up so that a fractional line spacing does not cut off the last row.
    return static_cast<int>(std::ceil(height));
}

QSize TileFlow::sizeHint() const {
    const double height = walk(
        kUnproposedWidth, items.size(), gap, lineGap, [this](size_t i) { return idealSize(i); },
        placeNothing);
    return QSize(static_cast<int>(kUnproposedWidth), static_cast<int>(std::ceil(height)));
}

QSize TileFlow::minimumSize() const {
    QSize widest(0, 0);
    // Width and height are maximised separately: minimums of 80 by 20 and 30 by 50 give 80 by 50.
    for (QLayoutItem* item : items) widest = widest.expandedTo(item->minimumSize());
    return widest;
}

void TileFlow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    walk(
        rect.width(), items.size(), gap, lineGap, [this](size_t i) { return idealSize(i); },
        [&](size_t i, QPointF at, QSizeF size) {
            // QLayout mirrors the place in a right-to-left layout.
            const QRect place = QRectF(QPointF(rect.topLeft()) + at, size).toRect();
            // In a right-to-left layout, a tile 30 wide at the left edge of a rectangle 100 wide
            // moves to 70. Rows break the same way in both directions.
            items[i]->setGeometry(QStyle::visualRect(direction, rect, place));
        });
}
