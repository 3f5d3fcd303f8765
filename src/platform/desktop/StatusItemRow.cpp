#include "platform/desktop/StatusItemRow.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

StatusItemRow::StatusItemRow(std::optional<DisplayConfig> display) : mainDisplay(std::move(display)) {}

double StatusItemRow::displayWidth() const { return mainDisplay ? mainDisplay->width : 0; }

double StatusItemRow::barHeight() const { return mainDisplay ? mainDisplay->menuBarHeight : 24; }

void StatusItemRow::add(const RowItem& item) { entries.push_back(item); }

void StatusItemRow::remove(quint32 window) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [window](const RowItem& item) { return item.window == window; }),
                  entries.end());
}

bool StatusItemRow::layout() {
    bool moved = false;
    for (auto& item : entries) {
        const bool inRow = item.exists && !item.hidden;
        if (item.inRow != inRow) moved = true;
        item.inRow = inRow;
    }
    // While no display is plugged the items keep their last frames; one that has none yet takes its place
    // in the row as it stands, so that it has a frame like every other item.
    const auto place = [this, &moved](RowItem& item, double x) {
        if (!displaysPlugged && item.placed) return;
        if (!item.placed || item.x != x) moved = true;
        item.x = x;
        item.placed = true;
        if (!displaysPlugged) item.lastFrame = frameAt(x, item.width);
    };
    // An item hidden since it was made still has a window, off screen: it is placed where it would stand
    // if it joined the row, without pushing the others aside, and keeps that place while hidden.
    const auto unplacedHidden = [](const RowItem& item) {
        return item.exists && !item.inRow && !item.placed;
    };
    double x = movableRight();
    for (auto& item : entries) {
        if (!item.fixed) continue;
        if (item.inRow) {
            place(item, x);
            x += item.width;
        } else if (unplacedHidden(item)) {
            // Joining, it would push the fixed items before it left by its width.
            place(item, x - item.width);
        }
    }
    std::vector<RowItem*> movable;
    for (auto& item : entries) {
        if (!item.fixed && (item.inRow || unplacedHidden(item))) movable.push_back(&item);
    }
    std::stable_sort(movable.begin(), movable.end(), [](const RowItem* a, const RowItem* b) {
        if (a->position != b->position) return a->position < b->position;
        return a->order < b->order;
    });
    double right = movableRight();
    for (RowItem* item : movable) {
        if (!item->inRow) {
            place(*item, right - item->width);
            continue;
        }
        right -= item->width;
        place(*item, right);
    }
    if (displaysPlugged) {
        for (auto& item : entries) {
            if (item.placed) item.lastFrame = frame(item);
        }
    }
    return moved;
}

std::vector<const RowItem*> StatusItemRow::leftToRight() const {
    std::vector<const RowItem*> row;
    for (const auto& item : entries) {
        if (item.inRow) row.push_back(&item);
    }
    std::stable_sort(row.begin(), row.end(), [](const RowItem* a, const RowItem* b) { return a->x < b->x; });
    return row;
}

QRectF StatusItemRow::frame(const RowItem& item) const {
    if (!displaysPlugged && item.placed) return item.lastFrame;
    return frameAt(item.x, item.width);
}

QRectF StatusItemRow::frameAt(double x, double width) const {
    return QRectF(x, mainDisplay ? mainDisplay->y : 0, width, barHeight());
}

bool StatusItemRow::onDisplay(const RowItem& item) const {
    if (!displaysPlugged || !mainDisplay || !item.inRow || !item.placed) return false;
    const QRectF f = frame(item);
    return f.left() >= mainDisplay->x + mainDisplay->appMenuWidth &&
           f.right() <= mainDisplay->x + mainDisplay->width && f.height() <= mainDisplay->height;
}

const RowItem* StatusItemRow::itemAt(QPointF global) const {
    for (const auto& item : entries) {
        if (onDisplay(item) && frame(item).contains(global)) return &item;
    }
    return nullptr;
}

double StatusItemRow::movableRight() const {
    double fixedWidth = 0;
    for (const auto& item : entries) {
        if (item.fixed && item.inRow) fixedWidth += item.width;
    }
    return displayWidth() - fixedWidth;
}

double StatusItemRow::leftEndPosition(quint32 except) const {
    std::optional<double> left;
    for (const auto& item : entries) {
        if (item.fixed || item.window == except || !item.exists) continue;
        const double beyond = item.position + 1;
        left = left ? std::max(*left, beyond) : beyond;
    }
    return left.value_or(0);
}

// ---------------------------------------------------------------- where a dropped item lands

bool StatusItemRow::drop(quint32 window, double toX) {
    if (displaysPlugged) return dropInLayout(window, toX);
    // The frozen frames no longer agree with the order earlier drops made: measure in the row as it would
    // be laid out on the last main display, and keep what the drop leaves behind.
    StatusItemRow laidOut = *this;
    laidOut.displaysPlugged = true;
    laidOut.layout();
    const bool moved = laidOut.dropInLayout(window, toX);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].position = laidOut.entries[i].position;
        entries[i].previous = laidOut.entries[i].previous;
    }
    layout();
    return moved;
}

bool StatusItemRow::dropInLayout(quint32 window, double toX) {
    RowItem* dragged = find(window);
    if (!dragged || dragged->fixed || !dragged->inRow) return false;

    // The movable row as it stands, left to right, with the dragged item still in its slot.
    std::vector<RowItem*> row;
    for (auto& item : entries) {
        if (!item.fixed && item.inRow) row.push_back(&item);
    }
    std::stable_sort(row.begin(), row.end(), [](const RowItem* a, const RowItem* b) { return a->x < b->x; });
    const size_t slot = size_t(std::find(row.begin(), row.end(), dragged) - row.begin());
    std::vector<RowItem*> others = row;
    others.erase(others.begin() + std::ptrdiff_t(slot));

    const RowItem::Slot before{dragged->x,
                               slot > 0 ? std::optional<quint32>(row[slot - 1]->window) : std::nullopt};
    const std::optional<size_t> insertAt = slotOfDrop(*dragged, others, toX);
    // A drop inside its own frame moved nothing, yet it is the item's previous move: the move back after
    // it keeps the item in its slot.
    if (!insertAt) dragged->previous = before;
    if (!insertAt || *insertAt == slot) return false;

    std::vector<RowItem*> order = others;
    order.insert(order.begin() + std::ptrdiff_t(*insertAt), dragged);
    double distance = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->position = distance;
        distance += (*it)->width;
    }
    dragged->previous = before;
    layout();
    return true;
}

// Where in `others` (the other movable items, left to right) the dragged item goes; none: it stays.
std::optional<size_t> StatusItemRow::slotOfDrop(const RowItem& dragged, const std::vector<RowItem*>& others,
                                                double toX) const {
    const auto indexOf = [&others](const RowItem* target) {
        return size_t(std::find(others.begin(), others.end(), target) - others.begin());
    };
    // Back to the previous slot, when the item that stood left of it is still in the row.
    if (dragged.previous && std::abs(toX - dragged.previous->left) <= 0.5) {
        if (!dragged.previous->leftNeighbour) return 0;
        const RowItem* neighbour = find(*dragged.previous->leftNeighbour);
        if (neighbour && neighbour != &dragged && neighbour->inRow && !neighbour->fixed)
            return indexOf(neighbour) + 1;
    }
    const double w = dragged.width;
    const double p = toX + w + 2;
    // Inside its own frame: nothing moves.
    if (p > dragged.x && p < dragged.x + w) return std::nullopt;
    // Inside an item wider than the display (a collapsed separator): directly right of it.
    for (const RowItem* other : others) {
        if (other->width > displayWidth() && p > other->x && p < other->x + other->width)
            return indexOf(other) + 1;
    }
    // Its right edge at the largest seam not greater than p: the left edges of the other items and the
    // right end of the row; with no such seam, the left end.
    const double rowRight = movableRight();
    std::optional<double> seam;
    if (rowRight <= p) seam = rowRight;
    for (const RowItem* other : others) {
        if (other->x <= p && (!seam || other->x > *seam)) seam = other->x;
    }
    if (!seam) return 0;
    for (size_t i = 0; i < others.size(); ++i) {
        if (others[i]->x == *seam) return i;
    }
    return others.size();
}

}  // namespace platform::desktop
