/*
 * Arranges layout items in wrapping lines. Both static functions run the same `walk`, so the
 * height from `heightForWidth` covers the lines `setGeometry` places, given the same width and
 * size hints. Nothing is kept between calls: each one asks the items for their hints again.
 */
#include "panel/TileFlow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUnproposedWidth = 320;

// The walk both questions share: calls `place` with each tile's top-left corner; answers the height.
template <class Place>
double walk(double width, const std::vector<QSizeF>& sizes, double spacing, double lineSpacing, Place place) {
    double x = 0, y = 0, rowHeight = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const QSizeF& size = sizes[i];
        // `x` already includes the gap after the previous tile. With width 100, spacing 10 and
        // tiles 45 wide, the second spans 55 to 100 and stays; the third would start at 110 and
        // wraps.
        if (x + size.width() > width && x > 0) {
            y += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        place(i, QPointF(x, y));
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The last line adds no line spacing below it, and an empty list gives 0.
    return y + rowHeight;
}

}  // namespace

TileFlow::TileFlow(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), gap(spacing), lineGap(lineSpacing) {
    // The size and placement code doesn't count margins, so the style's default ones must be off.
    setContentsMargins(0, 0, 0, 0);
}

TileFlow::~TileFlow() {
    // The layout owns its items; deleting a widget's item leaves the widget itself alive.
    for (QLayoutItem* item : items) delete item;
}

QSizeF TileFlow::sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& sizes,
                              double spacing, double lineSpacing) {
    const double width = proposedWidth.value_or(kUnproposedWidth);
    return QSizeF(width, walk(width, sizes, spacing, lineSpacing, [](size_t, QPointF) {}));
}

std::vector<QRectF> TileFlow::placeSubviews(const QRectF& bounds, const std::vector<QSizeF>& sizes,
                                            double spacing, double lineSpacing) {
    std::vector<QRectF> places(sizes.size());
    walk(bounds.width(), sizes, spacing, lineSpacing,
         [&](size_t i, QPointF at) { places[i] = QRectF(bounds.topLeft() + at, sizes[i]); });
    return places;
}

void TileFlow::addItem(QLayoutItem* item) { items.push_back(item); }

int TileFlow::count() const { return static_cast<int>(items.size()); }

QLayoutItem* TileFlow::itemAt(int index) const {
    return index >= 0 && index < count() ? items[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* TileFlow::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items[static_cast<size_t>(index)];
    // Once erased, the item belongs to the caller and the destructor no longer deletes it.
    items.erase(items.begin() + index);
    return item;
}

std::vector<QSizeF> TileFlow::idealSizes() const {
    std::vector<QSizeF> sizes;
    sizes.reserve(items.size());
    for (QLayoutItem* item : items) sizes.emplace_back(item->sizeHint());
    return sizes;
}

int TileFlow::heightForWidth(int width) const {
    // Rounded up, so that a fractional height doesn't cut the last line.
    return static_cast<int>(std::ceil(sizeThatFits(width, idealSizes(), gap, lineGap).height()));
}

QSize TileFlow::sizeHint() const {
    const QSizeF size = sizeThatFits(std::nullopt, idealSizes(), gap, lineGap);
    return QSize(static_cast<int>(size.width()), static_cast<int>(std::ceil(size.height())));
}

QSize TileFlow::minimumSize() const {
    QSize widest(0, 0);
    // Room for the widest and the tallest single item, not for the whole arrangement; the wrapped
    // height comes from `heightForWidth`.
    for (QLayoutItem* item : items) widest = widest.expandedTo(item->minimumSize());
    return widest;
}

void TileFlow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The places already include the rectangle's origin, as `visualRect` expects. Right to left, a
    // 45 wide tile at 0 in a 100 wide rectangle lands at 55.
    const std::vector<QRectF> places = placeSubviews(QRectF(rect), idealSizes(), gap, lineGap);
    for (size_t i = 0; i < items.size(); ++i) {
        // QLayout mirrors the place in a right-to-left layout.
        items[i]->setGeometry(QStyle::visualRect(
            parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight, rect, places[i].toRect()));
    }
}
