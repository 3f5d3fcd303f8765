/*
 * Builds outlines for rounded shapes and makes recoloured, cropped or fitted versions of images
 * for painting. A template drawing passes through `templateImage`, which calls `tint` when its
 * cache has no match, and then through `drawAspectFit`, placed by `aspectFit`. `visiblePart` crops
 * to what `visibleBounds` finds. Both caches are static, keyed by `QImage::cacheKey` and without a
 * lock, so the functions that hold them must stay on one thread.
 */
#include "platform/ui/Shapes.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

// A continuous corner reaches this many radii along each side (the curvature grows smoothly from the
// side into the corner instead of jumping to 1/r).
constexpr double kReach = 1.528665;

}  // namespace

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

// Picks the outline by how much room a corner has. In a 100 by 22 rectangle half the short side is
// 11: radius 5 reaches 7.6 and gets smooth corners, radius 8 would reach 12.2 and gets plain arcs,
// and 11 or more gives a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    const double half = std::min(rect.width(), rect.height()) / 2;
    if (radius >= half) return capsule(rect);
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    // Where the smooth corner does not fit, the corner is a plain quarter circle.
    if (radius * kReach > half) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    const double r = radius;
    const double l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    // Runs clockwise from the top side. Each corner is three curves using the same offsets,
    // mirrored, so a changed number has to change in all four corners. With radius 10 the top
    // right corner leaves the top side 15.3 before the right edge and meets the right side 15.3
    // below the top.
    path.moveTo(l + kReach * r, t);
    path.lineTo(rt - kReach * r, t);
    path.cubicTo(rt - 1.08849 * r, t, rt - 0.86841 * r, t, rt - 0.63149 * r, t + 0.07491 * r);
    path.cubicTo(rt - 0.37282 * r, t + 0.16905 * r, rt - 0.16905 * r, t + 0.37282 * r, rt - 0.07491 * r,
                 t + 0.63149 * r);
    path.cubicTo(rt, t + 0.86841 * r, rt, t + 1.08849 * r, rt, t + kReach * r);
    path.lineTo(rt, b - kReach * r);
    path.cubicTo(rt, b - 1.08849 * r, rt, b - 0.86841 * r, rt - 0.07491 * r, b - 0.63149 * r);
    path.cubicTo(rt - 0.16905 * r, b - 0.37282 * r, rt - 0.37282 * r, b - 0.16905 * r, rt - 0.63149 * r,
                 b - 0.07491 * r);
    path.cubicTo(rt - 0.86841 * r, b, rt - 1.08849 * r, b, rt - kReach * r, b);
    path.lineTo(l + kReach * r, b);
    path.cubicTo(l + 1.08849 * r, b, l + 0.86841 * r, b, l + 0.63149 * r, b - 0.07491 * r);
    path.cubicTo(l + 0.37282 * r, b - 0.16905 * r, l + 0.16905 * r, b - 0.37282 * r, l + 0.07491 * r,
                 b - 0.63149 * r);
    path.cubicTo(l, b - 0.86841 * r, l, b - 1.08849 * r, l, b - kReach * r);
    path.lineTo(l, t + kReach * r);
    path.cubicTo(l, t + 1.08849 * r, l, t + 0.86841 * r, l + 0.07491 * r, t + 0.63149 * r);
    path.cubicTo(l + 0.16905 * r, t + 0.37282 * r, l + 0.37282 * r, t + 0.16905 * r, l + 0.63149 * r,
                 t + 0.07491 * r);
    path.cubicTo(l + 0.86841 * r, t, l + 1.08849 * r, t, l + kReach * r, t);
    path.closeSubpath();
    return path;
}

void fillContinuousRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush) {
    // Keeps the antialiasing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect, radius), brush);
    painter.restore();
}

QImage templateImage(const QImage& image, const QColor& color) {
    // Views tint the same few pictures at every redraw: the last ones made are kept.
    struct Entry {
        qint64 image;
        QRgb color;
        QImage tinted;
    };
    static std::vector<Entry> recent;
    // The key changes when the image's pixels are modified, so an edited picture does not match
    // its old entry.
    const qint64 key = image.cacheKey();
    const QRgb rgba = color.rgba();
    for (const Entry& entry : recent) {
        if (entry.image == key && entry.color == rgba) return entry.tinted;
    }
    QImage tinted = tint(image, color);
    // Drops the entry added longest ago; a hit does not move an entry back, so this is order of
    // arrival, not of last use.
    if (recent.size() >= 64) recent.erase(recent.begin());
    recent.push_back({key, rgba, tinted});
    return tinted;
}

QImage tint(const QImage& image, const QColor& color) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // SourceIn keeps the destination's alpha and replaces its colour: a half-transparent pixel
    // filled with opaque red becomes half-transparent red. An alpha in `color` multiplies in as
    // well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    // The painter has to finish with the image before it is returned.
    painter.end();
    return out;
}

QRect visibleBounds(const QImage& image) {
    if (image.isNull() || !image.hasAlphaChannel()) return image.rect();
    // One fixed 32-bit format lets each scan line be read as `QRgb`, whatever the source format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The starting bounds are inside out, so the first visible pixel sets all four, and `right`
    // still at -1 means that none was found.
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return QRect();
    // Both corners are inclusive: columns 3 to 6 and rows 2 to 4 make a 4 by 3 rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage visiblePart(const QImage& image) {
    // Tiles draw the same few pictures at every redraw: the last ones cut are kept, which also keeps
    // the cut copy's identity for the template images made of it.
    struct Entry {
        qint64 image;
        QImage part;
    };
    static std::vector<Entry> recent;
    const qint64 key = image.cacheKey();
    for (const Entry& entry : recent) {
        if (entry.image == key) return entry.part;
    }
    const QRect bounds = visibleBounds(image);
    // When there is nothing to cut, the image itself is returned and keeps its cache key. A fresh
    // `copy` has a new key each time, so without this cache `templateImage` would miss at every
    // redraw.
    QImage part = bounds.isEmpty() || bounds == image.rect() ? image : image.copy(bounds);
    if (recent.size() >= 64) recent.erase(recent.begin());
    recent.push_back({key, part});
    return part;
}

QRectF aspectFit(const QSizeF& content, const QRectF& box) {
    // An empty size has no usable ratio, so the result is a zero-sized rectangle at the box's
    // centre.
    if (content.isEmpty() || box.isEmpty()) return QRectF(box.center(), QSizeF(0, 0));
    // Content of 40 by 20 in a box of 30 by 30 becomes 30 by 15, with 7.5 left above and below.
    const QSizeF fitted = content.scaled(box.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(0, 0), fitted);
    rect.moveCenter(box.center());
    return rect;
}

void drawAspectFit(QPainter& painter, const QImage& image, const QRectF& box) {
    if (image.isNull()) return;
    const QSizeF size = image.deviceIndependentSize();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(aspectFit(size, box), image);
    painter.restore();
}

// Tints at the image's own size and scales afterwards, so one cached tint serves boxes of
// different sizes.
void drawTemplateAspectFit(QPainter& painter, const QImage& image, const QRectF& box, const QColor& color) {
    if (image.isNull()) return;
    drawAspectFit(painter, templateImage(image, color), box);
}

}  // namespace platform::ui
