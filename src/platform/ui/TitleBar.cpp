#include "platform/ui/TitleBar.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::ui {

namespace {
constexpr double kCloseButtonSide = 14;
constexpr double kCloseButtonInset = 10;
constexpr double kCrossSide = 6;
}  // namespace

TitleBar::TitleBar(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("titleBar"));
    setMouseTracking(true);
}

QRectF TitleBar::closeButtonRect() const {
    const double y = (height - kCloseButtonSide) / 2;
    const double x = layoutDirection() == Qt::RightToLeft ? width() - kCloseButtonInset - kCloseButtonSide
                                                          : kCloseButtonInset;
    return QRectF(x, y, kCloseButtonSide, kCloseButtonSide);
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    const bool dark = appearance == Appearance::dark;
    painter.fillRect(rect(), dark ? rgb(0.19, 0.19, 0.2) : rgb(0.91, 0.91, 0.92));
    painter.fillRect(QRectF(0, height - 1, width(), 1), primaryColor(appearance, 0.1));

    const QRectF close = closeButtonRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(hoverClose ? systemColor(SystemColor::pink, appearance)
                                : primaryColor(appearance, 0.16));
    painter.drawEllipse(close);
    // The cross, drawn as two strokes so that it sits exactly in the middle of the circle.
    const double arm = kCrossSide / 2;
    painter.setPen(QPen(hoverClose ? QColor(Qt::white) : foreground(Foreground::secondary, appearance), 1.4,
                        Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(close.center() + QPointF(-arm, -arm), close.center() + QPointF(arm, arm));
    painter.drawLine(close.center() + QPointF(-arm, arm), close.center() + QPointF(arm, -arm));

    const UiFont font{13, FontWeight::semibold};
    const QString title = window()->windowTitle();
    const double textX = (width() - textWidth(title, font)) / 2;
    const double baseline = (height - lineHeight(font)) / 2 + ascent(font);
    drawText(painter, QPointF(textX, baseline), title, font, foreground(Foreground::primary, appearance));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (closeButtonRect().contains(event->position())) {
        pressedClose = true;
        return;
    }
    dragging = true;
    dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging) {
        window()->move(event->globalPosition().toPoint() - dragOffset);
        return;
    }
    const bool over = closeButtonRect().contains(event->position());
    if (over != hoverClose) {
        hoverClose = over;
        update();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool close = pressedClose && closeButtonRect().contains(event->position());
    pressedClose = false;
    dragging = false;
    if (close) Q_EMIT closeRequested();
}

void TitleBar::leaveEvent(QEvent*) {
    if (!hoverClose) return;
    hoverClose = false;
    update();
}

}  // namespace platform::ui
