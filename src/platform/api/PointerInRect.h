#pragma once
// Whether the pointer lies in a rectangle, as the platform judges it: from the user's point of view the
// left and top edges belong to the rectangle and the right and bottom edges do not, so that a point on
// an edge that two rectangles share lies in one of them only. Both in screen coordinates, where y grows
// upwards: the bottom edge is the rectangle's smallest y (`QRectF::top()`).

#include <QPointF>
#include <QRectF>

namespace platform {

inline bool pointerInRect(QPointF location, const QRectF& rect) {
    return location.x() >= rect.left() && location.x() < rect.right() && location.y() > rect.top() &&
           location.y() <= rect.bottom();
}

}  // namespace platform
