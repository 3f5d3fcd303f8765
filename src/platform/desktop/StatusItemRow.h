#pragma once
// The row of status items in the main display's menu bar: where each item stands, which items are on
// display, and where a command-dragged item lands. Fixed items stand at the right end in the order they
// were made; movable items stand to their left, edge to edge, right-anchored, in ascending order of their
// preferred position. A plain value: no lock, no signals; the desktop's model keeps one and says which
// items exist and which an assertion hides.
//
// Global coordinates: points, origin at the top left of the main display, y down.

#include "platform/desktop/Scenario.h"

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace platform::desktop {

// The element of `items` (anything with a window number) that has that window number, or null.
template <class Items>
auto findWindow(Items& items, quint32 window) -> decltype(&*items.begin()) {
    for (auto& item : items) {
        if (item.window == window) return &item;
    }
    return nullptr;
}

struct RowItem {
    quint32 window = 0;
    double width = 22;
    double position = 0;  // preferred position: distance from the right end of the movable row
    bool fixed = false;
    qint64 order = 0;     // creation sequence: on equal positions the item made earlier stands further right
    bool exists = true;   // its window exists (Brisel's own items only while visible)
    bool hidden = false;  // an assertion hides it

    // Kept by the row.
    bool inRow = false;   // exists and not hidden
    bool placed = false;  // it has had a place in the row, or was hidden where it would have one
    double x = 0;         // its left edge
    QRectF lastFrame;     // what its frame stays while no display is plugged
    // Where it stood just before its last move (a drop inside its own frame counts as one), and the item
    // that then stood directly left of it.
    struct Slot {
        double left = 0;
        std::optional<quint32> leftNeighbour;
    };
    std::optional<Slot> previous;
};

class StatusItemRow {
public:
    // The main display whose menu bar holds the row; none: nothing is on display.
    explicit StatusItemRow(std::optional<DisplayConfig> display = std::nullopt);

    const std::optional<DisplayConfig>& display() const { return mainDisplay; }
    double displayWidth() const;
    double barHeight() const;
    // While no display is plugged nothing is on display and the frames keep their last values; an item
    // made meanwhile takes its place in the row as it stands.
    bool plugged() const { return displaysPlugged; }
    void setPlugged(bool plugged) { displaysPlugged = plugged; }

    // Items in the order they were made.
    const std::vector<RowItem>& items() const { return entries; }
    RowItem& at(size_t index) { return entries[index]; }
    void add(const RowItem& item);
    void remove(quint32 window);
    RowItem* find(quint32 window) { return findWindow(entries, window); }
    const RowItem* find(quint32 window) const { return findWindow(entries, window); }

    // Lays the row out again; answers whether an item moved, took its first place, joined or left.
    bool layout();
    // The items in the row from left to right.
    std::vector<const RowItem*> leftToRight() const;
    QRectF frame(const RowItem& item) const;
    // Whole frame on the main display, right of the application-menu zone, and in the row.
    bool onDisplay(const RowItem& item) const;
    // The first item made that is on display and whose frame holds the point.
    const RowItem* itemAt(QPointF global) const;
    // The right end of the movable row: the display's width less the fixed items in the row.
    double movableRight() const;
    // A preferred position left of every movable item that exists, except `except`.
    double leftEndPosition(quint32 except) const;

    // Drops a dragged item whose mouse-up arrived at `toX` (the left edge it aims at), re-packs the
    // movable row, makes each position its distance from the right end, and lays the row out again.
    // While no display is plugged it is measured in the row as it would be laid out on the display.
    // Answers whether the item moved.
    bool drop(quint32 window, double toX);

private:
    // The drop, measured in the items' left edges as the row stands laid out.
    bool dropInLayout(quint32 window, double toX);
    QRectF frameAt(double x, double width) const;
    std::optional<size_t> slotOfDrop(const RowItem& dragged, const std::vector<RowItem*>& others,
                                     double toX) const;

    std::optional<DisplayConfig> mainDisplay;
    bool displaysPlugged = true;
    std::vector<RowItem> entries;
};

}  // namespace platform::desktop
