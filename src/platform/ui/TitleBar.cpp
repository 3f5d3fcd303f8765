/*
 * Paints a window's title bar and turns mouse input on it into window moves or close and minimise
 * signals. A left press either arms the button under it or starts a drag, never both, and the
 * release ends whichever began. `buttonRect` is the one source of button geometry, shared by
 * painting and hit testing, so the two agree. The bar only emits the signals; acting on them is
 * left to whoever connects.
 */
#include "platform/ui/TitleBar.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::ui {

namespace {
constexpr double kButtonSide = 14;
constexpr double kButtonInset = 10;
constexpr double kButtonGap = 8;
constexpr double kGlyphSide = 6;
}  // namespace

TitleBar::TitleBar(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("titleBar"));
    // Without tracking, moves arrive only while a mouse button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

QRectF TitleBar::buttonRect(Button button) const {
    // `height` is the class constant, which hides `QWidget::height()`; `width()` is still the
    // widget's own. With a height of 28, y is 7, close spans 10 to 24 and minimise 32 to 46 from
    // the leading edge.
    const double y = (height - kButtonSide) / 2;
    const double fromLeading = kButtonInset + (button == Button::minimize ? kButtonSide + kButtonGap : 0);
    const double x = layoutDirection() == Qt::RightToLeft ? width() - fromLeading - kButtonSide : fromLeading;
    return QRectF(x, y, kButtonSide, kButtonSide);
}

std::optional<TitleBar::Button> TitleBar::buttonAt(const QPointF& point) const {
    for (const Button button : {Button::close, Button::minimize}) {
        if (buttonRect(button).contains(point)) return button;
    }
    return std::nullopt;
}

void TitleBar::paintButton(QPainter& painter, Button button) const {
    const Appearance appearance = currentAppearance();
    const bool hover = hovered == button;
    const QRectF rect = buttonRect(button);
    const QColor hoverFill =
        systemColor(button == Button::close ? SystemColor::pink : SystemColor::orange, appearance);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hover ? hoverFill : primaryColor(appearance, 0.16));
    painter.drawEllipse(rect);
    // The glyphs are strokes around the circle's centre, so that they sit exactly in its middle.
    painter.setPen(QPen(hover ? QColor(Qt::white) : foreground(Foreground::secondary, appearance), 1.4,
                        Qt::SolidLine, Qt::RoundCap));
    const double arm = kGlyphSide / 2;
    const QPointF c = rect.center();
    if (button == Button::close) {
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    } else {
        painter.drawLine(c + QPointF(-arm, 0), c + QPointF(arm, 0));
    }
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    const bool dark = appearance == Appearance::dark;
    painter.fillRect(rect(), dark ? rgb(0.19, 0.19, 0.2) : rgb(0.91, 0.91, 0.92));
    painter.fillRect(QRectF(0, height - 1, width(), 1), primaryColor(appearance, 0.1));

    paintButton(painter, Button::close);
    paintButton(painter, Button::minimize);

    const UiFont font{13, FontWeight::semibold};
    const QString title = window()->windowTitle();
    const double textX = (width() - textWidth(title, font)) / 2;
    // Centres the line's box in the bar, then goes down by the ascent, as text is placed by its
    // baseline.
    const double baseline = (height - lineHeight(font)) / 2 + ascent(font);
    drawText(painter, QPointF(textX, baseline), title, font, foreground(Foreground::primary, appearance));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed = buttonAt(event->position());
    if (pressed) return;
    dragging = true;
    // The pointer's distance from the frame's corner stays fixed during a drag. Global coordinates
    // are needed because the bar moves along with the window.
    dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging) {
        window()->move(event->globalPosition().toPoint() - dragOffset);
        return;
    }
    const std::optional<Button> over = buttonAt(event->position());
    // Repaints only when the pointer enters or leaves a button, not on each move.
    if (over != hovered) {
        hovered = over;
        update();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A button acts when the press that began on it also ends on it.
    const std::optional<Button> released =
        pressed && buttonAt(event->position()) == pressed ? pressed : std::optional<Button>();
    // The press is cleared before any signal goes out, so a slot that hides the window leaves no
    // half-finished press or drag behind.
    pressed.reset();
    dragging = false;
    if (!released) return;
    if (hovered) {
        // The window goes away under the pointer, which will not be seen leaving the button.
        hovered.reset();
        update();
    }
    if (*released == Button::close) {
        Q_EMIT closeRequested();
    } else {
        Q_EMIT minimizeRequested();
    }
}

void TitleBar::leaveEvent(QEvent*) {
    if (!hovered) return;
    hovered.reset();
    update();
}

}  // namespace platform::ui
