#pragma once
// Rounded rectangles with continuous (smooth) corners, capsules, template images and aspect-fit
// drawing.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace platform::ui {

// A rounded rectangle whose corners blend into the sides without a kink. A radius of half the shorter
// side or more gives a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);
QPainterPath capsule(const QRectF& rect);
void fillContinuousRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush);

// The image's shape (its alpha) filled with one colour. Main thread (the recent ones are kept).
QImage templateImage(const QImage& image, const QColor& color);
// The same, made anew; any thread.
QImage tint(const QImage& image, const QColor& color);

// The image without the fully transparent rows and columns at its edges (the whole image when nothing
// in it shows). A captured menu-bar item holds its glyph amid the item's padding; where the picture
// stands in for a symbol, its visible part is what is fitted. Main thread (the recent ones are kept).
QImage visiblePart(const QImage& image);
// The bounds of the pixels that are not fully transparent; empty when there are none.
QRect visibleBounds(const QImage& image);

// The largest rectangle of `content`'s aspect ratio inside `box`, centred in it.
QRectF aspectFit(const QSizeF& content, const QRectF& box);
// Draws the image scaled to fit `box` with its aspect ratio kept, smoothly.
void drawAspectFit(QPainter& painter, const QImage& image, const QRectF& box);
// The same, drawing only the image's shape in `color`.
void drawTemplateAspectFit(QPainter& painter, const QImage& image, const QRectF& box, const QColor& color);

}  // namespace platform::ui
