#pragma once
// The strip look's row: a round badge with a glyph, a title and a trailing text, on a background that
// shows while the pointer is over the tile. Made anew each time the strip tile is drawn.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

struct StripRow {
    QString title;
    std::optional<QString> trailing;
    std::optional<QImage> image;
    std::optional<QString> symbol;
    QColor accent;
    // How far the hover highlight has come in (0 at rest, 1 hovered).
    double hovering = 0;

    void paint(QPainter& painter, const QRectF& rect, bool rightToLeft) const;
    void paintGlyph(QPainter& painter, const QRectF& box) const;
    // The glyph's letter when there is neither image nor symbol: the title's first character, upper-cased,
    // or "•".
    QString letter() const;
};
