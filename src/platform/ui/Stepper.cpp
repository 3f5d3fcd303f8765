/*
 * Holds an integer between two limits and moves it by `stride` from two stacked arrow buttons or
 * the Up and Down keys. Clicks and keys meet in `stepUp` and `stepDown`, which go through
 * `setValue`; that clamps, refreshes the arrows and reports a real change. `setRange` does its own
 * clamping because the limits can move under an unchanged value. The stepper paints the frame and
 * the dividing line, and the arrows paint on top.
 */
#include "platform/ui/Stepper.h"

#include "platform/ui/Colors.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Shapes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kWidth = 15;
constexpr int kHeight = 23;
constexpr double kCornerRadius = 5;

// One half of the stepper: an arrow pointing up or down.
class StepperArrow : public QAbstractButton {
public:
    StepperArrow(bool pointsUp, QWidget* parent) : QAbstractButton(parent), pointsUp(pointsUp) {
        setFocusPolicy(Qt::NoFocus);
        // Holding the arrow repeats `clicked`, so the value keeps stepping. At a limit
        // `updateButtons` disables the arrow, which ends the run.
        setAutoRepeat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance appearance = currentAppearance();
        if (isDown()) painter.fillRect(rect(), primaryColor(appearance, 0.12));
        QColor color = foreground(Foreground::primary, appearance);
        if (!isEnabled()) color = foreground(Foreground::tertiary, appearance);
        // Shifts each arrow by 1 towards the dividing line, so the two read as a pair.
        const QPointF c = QRectF(rect()).center() + QPointF(0, pointsUp ? 1 : -1);
        QPainterPath arrow;
        const double w = 3.5, h = 2.2;
        // The y axis points down, so the upward tip has the smaller y. In a 15 by 11 half the
        // centre is (7.5, 6.5) after the shift, and the line runs (4, 8.7), (7.5, 4.3), (11, 8.7).
        if (pointsUp) {
            arrow.moveTo(c.x() - w, c.y() + h);
            arrow.lineTo(c.x(), c.y() - h);
            arrow.lineTo(c.x() + w, c.y() + h);
        } else {
            arrow.moveTo(c.x() - w, c.y() - h);
            arrow.lineTo(c.x(), c.y() + h);
            arrow.lineTo(c.x() + w, c.y() - h);
        }
        painter.strokePath(arrow, QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

private:
    bool pointsUp;
};

}  // namespace

Stepper::Stepper(QWidget* parent)
    : QWidget(parent), up(new StepperArrow(true, this)), down(new StepperArrow(false, this)) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Uses the same rectangle and radius as `paintEvent`, so the ring follows the painted frame.
    FocusRing::attach(this, [this] { return continuousRoundedRect(frameRect(), kCornerRadius); });
    connect(up, &QAbstractButton::clicked, this, &Stepper::stepUp);
    connect(down, &QAbstractButton::clicked, this, &Stepper::stepDown);
    // The arrows' names derive from the stepper's: "zoom" gives "zoom.increment" and
    // "zoom.decrement", and clearing the name clears theirs.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        up->setObjectName(name.isEmpty() ? QString() : name + QStringLiteral(".increment"));
        down->setObjectName(name.isEmpty() ? QString() : name + QStringLiteral(".decrement"));
    });
    updateButtons();
}

void Stepper::setValue(int value) {
    const int clamped = std::clamp(value, low, high);
    // Setting the value it already has sends nothing, which also stops two controls that mirror
    // each other from looping.
    if (clamped == current) return;
    current = clamped;
    // The value and the arrows are settled before the signal, so a slot that reads them sees the
    // new state.
    updateButtons();
    Q_EMIT valueChanged(current);
}

void Stepper::setRange(int minimum, int maximum) {
    low = minimum;
    // `std::clamp` needs ordered limits, so a maximum below the minimum is raised to it: a range
    // of 5 to 3 becomes 5 to 5.
    high = std::max(minimum, maximum);
    const int clamped = std::clamp(current, low, high);
    if (clamped != current) {
        current = clamped;
        Q_EMIT valueChanged(current);
    }
    // Outside the condition because new limits can enable or disable an arrow while the value
    // stays the same.
    updateButtons();
}

// A step of zero or less becomes 1, so the up arrow cannot stand still or count down.
void Stepper::setStep(int step) { stride = std::max(1, step); }

void Stepper::stepUp() {
    // Steps are counted in a wide type so that a step near the largest integer cannot overflow.
    setValue(static_cast<int>(std::min<qint64>(qint64(current) + stride, high)));
}

void Stepper::stepDown() { setValue(static_cast<int>(std::max<qint64>(qint64(current) - stride, low))); }

QSize Stepper::sizeHint() const { return QSize(kWidth, kHeight); }

void Stepper::updateButtons() {
    up->setEnabled(current < high);
    down->setEnabled(current > low);
}

void Stepper::resizeEvent(QResizeEvent*) {
    // An odd height gives the spare row to the lower arrow: 23 splits into 11 and 12.
    const int half = height() / 2;
    up->setGeometry(0, 0, width(), half);
    down->setGeometry(0, half, width(), height() - half);
}

void Stepper::changeEvent(QEvent* event) {
    // Applies the limits again when the stepper is switched on or off, so an arrow at its limit
    // stays disabled once the stepper is enabled.
    if (event->type() == QEvent::EnabledChange) updateButtons();
    QWidget::changeEvent(event);
}

// Key repeats are not filtered, so a held key keeps stepping. Up and Down are consumed even at a
// limit and do not reach the parent.
void Stepper::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        stepUp();
    } else if (event->key() == Qt::Key_Down) {
        stepDown();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Inset by half the outline's width, so the 1-wide stroke stays inside the widget.
QRectF Stepper::frameRect() const { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }

void Stepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const Appearance appearance = currentAppearance();
    const QRectF frame = frameRect();
    const QPainterPath shape = continuousRoundedRect(frame, kCornerRadius);
    painter.fillPath(shape,
                     appearance == Appearance::dark ? QColor(255, 255, 255, 40) : QColor(255, 255, 255));
    painter.strokePath(shape, QPen(primaryColor(appearance, 0.18), 1));
    painter.setPen(QPen(primaryColor(appearance, 0.12), 1));
    // The line stops 3 short of each side and divides by 2.0 to keep the fraction: height 23 puts
    // it at 11.5.
    painter.drawLine(QPointF(frame.left() + 3, height() / 2.0), QPointF(frame.right() - 3, height() / 2.0));
}

}  // namespace platform::ui
