/*
 * Paints the whole button itself and leaves the pressing and clicking to QAbstractButton. The
 * control size picks the font, plate height and padding, and from these sizeHint() and
 * paintEvent() work out the same content width, so the two must change together. The setters store
 * a value and ask for a repaint, and for a new layout where the width depends on it.
 */
#include "settings/PushButton.h"

#include "platform/ui/Colors.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyboardPress.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

using namespace platform::ui;

namespace {
constexpr double kSymbolGap = 5;
constexpr double kRadius = 6;
}  // namespace

PushButton::PushButton(Size controlSize, QWidget* parent) : QAbstractButton(parent), size(controlSize) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // The ring gets a function instead of a finished path, because the plate's width follows the
    // title and symbol.
    FocusRing::attach(this, [this] { return continuousRoundedRect(plateRect(), kRadius); });
}

// The half-point inset puts the edge on pixel centres. A regular plate runs from 0.5 to 21.5 in a
// widget 23 high, which leaves the lowest point to the shadow.
QRectF PushButton::plateRect() const { return QRectF(0.5, 0.5, width() - 1.0, plateHeight() - 1.0); }

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(this, event)) QAbstractButton::keyPressEvent(event);
}

void PushButton::setTitle(const QString& title) {
    if (label == title) return;
    label = title;
    // Painting and measuring use the raw label. The base class gets the escaped text, since it
    // would otherwise turn "&" into a keyboard shortcut.
    setText(escapeMnemonic(title));
    updateGeometry();
    update();
}

void PushButton::setSymbol(const QString& symbol) {
    symbolName = symbol;
    updateGeometry();
    update();
}

// The look does not affect the width, so a repaint is enough.
void PushButton::setProminent(bool value) {
    prominent = value;
    update();
}

double PushButton::fontSize() const {
    switch (size) {
        case Size::small:
            return 11;
        case Size::regular:
        case Size::large:
            return 13;
    }
    return 13;
}

double PushButton::plateHeight() const {
    switch (size) {
        case Size::small:
            return 19;
        case Size::regular:
            return 22;
        case Size::large:
            return 28;
    }
    return 22;
}

double PushButton::horizontalPadding() const {
    return size == Size::large ? 14 : size == Size::small ? 8 : 11;
}

// The width is rounded up so that the title is never short of room: a regular button with a title
// 40.2 wide and no symbol needs 40.2 + 22 = 62.2 and becomes 63 by 23.
QSize PushButton::sizeHint() const {
    const UiFont font{fontSize()};
    double width = textWidth(label, font) + 2 * horizontalPadding();
    if (!symbolName.isEmpty()) width += symbolExtent(fontSize()) + kSymbolGap;
    // One point of room below the plate for its shadow.
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(plateHeight()) + 1);
}

void PushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    const bool dark = appearance == Appearance::dark;
    // The opacity holds for everything painted after it, so a disabled button fades as a whole.
    if (!isEnabled()) painter.setOpacity(0.45);
    const QRectF plate = plateRect();
    const QPainterPath shape = continuousRoundedRect(plate, kRadius);
    QColor fill;
    QColor text;
    if (prominent) {
        fill = systemColor(SystemColor::blue, appearance);
        if (isDown()) fill = fill.darker(115);
        text = QColor(255, 255, 255);
    } else {
        fill = dark ? QColor(255, 255, 255, isDown() ? 70 : 46)
                    : (isDown() ? QColor(0xE2, 0xE2, 0xE2) : QColor(255, 255, 255));
        text = foreground(Foreground::primary, appearance);
    }
    // The shadow goes down first, half a point lower; the plate then covers all but a sliver at
    // the bottom.
    painter.fillPath(shape.translated(0, 0.5), QColor(0, 0, 0, dark ? 60 : 28));
    painter.fillPath(shape, fill);
    if (!prominent) painter.strokePath(shape, QPen(primaryColor(appearance, dark ? 0.08 : 0.12), 0.8));

    const UiFont font{fontSize()};
    const double extent = symbolExtent(fontSize());
    double content = textWidth(label, font);
    if (!symbolName.isEmpty()) content += extent + kSymbolGap;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // x counts from the leading edge and is mirrored only when something is drawn. With a width of
    // 100, a symbol of 15 and a title of 40, x starts at 20: the symbol stands at 20 and the title
    // at 40, or from right to left at 65 and 20.
    double x = (width() - content) / 2;
    const double middle = plate.center().y();
    if (!symbolName.isEmpty()) {
        const double left = rtl ? width() - x - extent : x;
        drawSymbol(painter, QRectF(left, middle - extent / 2, extent, extent), symbolName, fontSize(),
                   FontWeight::regular, text);
        x += extent + kSymbolGap;
    }
    const double w = textWidth(label, font);
    const double left = rtl ? width() - x - w : x;
    // Centres the line box, not the baseline: with an ascent of 12 and a line height of 16 the
    // baseline lies 4 below the middle, so the text reaches 8 above and 8 below it.
    const double baseline = middle + (ascent(font) - (lineHeight(font) - ascent(font))) / 2;
    drawText(painter, QPointF(left, baseline), label, font, text);
}
