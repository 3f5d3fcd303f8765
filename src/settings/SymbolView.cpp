/*
 * Keeps either a symbol or a scaled picture and paints whichever is held. An engaged image takes
 * precedence over the symbol, so setSymbol resets it and setImage clears the symbol name. Both
 * skip the repaint when nothing changed.
 */
#include "settings/SymbolView.h"

#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"

#include <QPainter>

using namespace platform::ui;

SymbolView::SymbolView(const QSize& frame, QWidget* parent) : QWidget(parent) {
    setFixedSize(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& name, double size, const QColor& tint) {
    // The image test matters for an empty name: setImage leaves the symbol empty, so the other
    // three could match while a picture still shows.
    if (symbol == name && pointSize == size && color == tint && !image) return;
    symbol = name;
    pointSize = size;
    color = tint;
    image.reset();
    update();
}

void SymbolView::setSymbol(const QString& name, double size, Foreground style) {
    setSymbol(name, size, foreground(style));
}

void SymbolView::setImage(const QImage& picture) {
    // The key outlives a switch to a symbol, so it counts only while an image is held.
    if (image && picture.cacheKey() == source) return;
    symbol.clear();
    source = picture.cacheKey();
    // Scaled once here rather than at every paint.
    const QRectF box = aspectFit(QSizeF(picture.size()), QRectF(rect()));
    // A very flat picture could round to a height of 0, so each side is kept at 1 or more. A null
    // picture is stored unscaled.
    image = picture.isNull() ? picture
                             : picture.scaled(box.size().toSize().expandedTo(QSize(1, 1)),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

QString SymbolView::description() const {
    if (image) return QStringLiteral("image");
    if (!symbol.isEmpty()) return QStringLiteral("symbol:") + symbol;
    return QString();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled()) painter.setOpacity(0.45);
    if (image) {
        const QRectF box = aspectFit(QSizeF(image->size()), QRectF(rect()));
        painter.drawImage(box.topLeft(), *image);
        return;
    }
    if (symbol.isEmpty()) return;
    const double extent = symbolExtent(pointSize);
    const QRectF box((width() - extent) / 2, (height() - extent) / 2, extent, extent);
    drawSymbol(painter, box, symbol, pointSize, FontWeight::regular, color);
}
