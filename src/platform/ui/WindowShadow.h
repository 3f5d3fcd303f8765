#pragma once
// The soft shadow a floating window casts where the window system draws none: a wide one that falls
// downwards and a tight one along the edge, in a transparent margin around the window's visible
// shape, which the shadow leaves clear. It is drawn from one prepared picture per corner radius whose
// corners are drawn as they stand and whose sides are stretched, so drawing costs the same for any
// size. Main thread.

#include <QImage>
#include <QMargins>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace platform::ui {

// The margin the shadow needs around the visible shape. Above the shape it is cut short at 4 points,
// less than any floating panel keeps between itself and what it hangs from, so that the window never
// covers that; the shadow fades out inside those 4 points.
QMargins windowShadowMargins();

// Paints the shadow of the continuous rounded rectangle `shape` (corner radius `radius`).
void paintWindowShadow(QPainter& painter, const QRectF& shape, double radius);

// The shadow of such a shape as one picture: the shape's size grown by the margins, the shape at
// (left margin, top margin). Made anew.
QImage windowShadowImage(const QSizeF& shape, double radius);

// Where the shadow shows, the shape included: a window cut to its shape must keep all of it.
QPainterPath windowShadowExtent(const QRectF& shape, double radius);

}  // namespace platform::ui
