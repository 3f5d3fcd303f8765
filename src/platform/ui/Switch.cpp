/*
 * Draws a checkable button as a sliding knob on a track and keeps a fractional knob position apart
 * from the checked state. User presses come through `nextCheckState` and slide the knob, while
 * `setChecked` calls from the program come through `checkStateSet` and place it at once. Both end
 * in `moveKnob`, which sets the position directly or lets the animation feed it, and `paintEvent`
 * derives the knob's place and the track's colour from that position.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/Colors.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyboardPress.h"
#include "platform/ui/Shapes.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace platform::ui {

namespace {
constexpr double kKnobInset = 2;
constexpr double kMiniKnobInset = 1.5;
constexpr double kTitleGap = 8;
constexpr double kTitleSize = 13;
}  // namespace

Switch::Switch(QWidget* parent) : Switch(QString(), parent) {}

Switch::Switch(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setText(title);
    setFont(uiFont(kTitleSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The keyboard reaches it with Tab; a click does not move the focus.
    setFocusPolicy(Qt::TabFocus);
    // Passed as a function, not a fixed rectangle, because the track moves with the widget's size,
    // control size and layout direction.
    FocusRing::attach(this, [this] { return capsule(trackRect()); });
    slide.setDuration(150);
    slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob = value.toDouble();
        update();
    });
}

void Switch::setControlSize(ControlSize controlSize) {
    if (size == controlSize) return;
    size = controlSize;
    // The size hint depends on the control size, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSizeF Switch::trackSize() const {
    return size == ControlSize::mini ? QSizeF(miniTrackWidth, miniTrackHeight)
                                     : QSizeF(trackWidth, trackHeight);
}

QSize Switch::sizeHint() const {
    const QSizeF track = trackSize();
    double width = track.width();
    if (!text().isEmpty()) width += textWidth(text(), UiFont{kTitleSize}) + kTitleGap;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(track.height())));
}

QRectF Switch::trackRect() const {
    const QSizeF track = trackSize();
    // The track stands at the trailing edge: right normally, left in a right-to-left layout, with
    // the title on the other side.
    const double x = layoutDirection() == Qt::RightToLeft ? 0 : width() - track.width();
    return QRectF(QPointF(x, (height() - track.height()) / 2), track);
}

bool Switch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void Switch::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(this, event)) QAbstractButton::keyPressEvent(event);
}

// A change the program makes; a press reaches it only when the toolkit does not hold it back.
void Switch::checkStateSet() {
    if (!pressed) moveKnob(isChecked(), false);
}

void Switch::nextCheckState() {
    // The base call can reach `checkStateSet`, which would put the knob at its end and leave
    // nothing to animate; the flag holds it back. The state is read again afterwards, since a slot
    // on `toggled` may have changed it.
    pressed = true;
    QAbstractButton::nextCheckState();
    pressed = false;
    moveKnob(isChecked(), true);
}

void Switch::moveKnob(bool on, bool animated) {
    const double target = on ? 1.0 : 0.0;
    // A slide still running would overwrite the position set here.
    slide.stop();
    if (!animated || !isVisible()) {
        knob = target;
        update();
        return;
    }
    // Starts from where the knob stands, so a press in mid-slide turns it round without a jump.
    slide.setStartValue(knob);
    slide.setEndValue(target);
    slide.start();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const Appearance appearance = currentAppearance();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (!text().isEmpty()) {
        const UiFont font{kTitleSize};
        const double textW = textWidth(text(), font);
        const double x = rtl ? width() - textW : 0;
        const double baseline = (height() + ascent(font) - (lineHeight(font) - ascent(font))) / 2;
        drawText(painter, QPointF(x, baseline), text(), font, foreground(Foreground::primary, appearance));
    }
    const QRectF track = trackRect();
    const QColor off = primaryColor(appearance, appearance == Appearance::dark ? 0.2 : 0.12);
    const QColor on = systemColor(SystemColor::blue, appearance);
    // Only the knob's place is mirrored; the colour blend below uses `knob` itself, so off and on
    // look alike in both directions.
    const double t = rtl ? 1.0 - knob : knob;
    QColor fill;
    fill.setRgbF(
        off.redF() + (on.redF() - off.redF()) * knob, off.greenF() + (on.greenF() - off.greenF()) * knob,
        off.blueF() + (on.blueF() - off.blueF()) * knob, off.alphaF() + (on.alphaF() - off.alphaF()) * knob);
    painter.fillPath(capsule(track), fill);
    const double inset = size == ControlSize::mini ? kMiniKnobInset : kKnobInset;
    // The regular knob is 22 - 2 * 2 = 18 wide and travels 38 - 4 - 18 = 16, so its left edge runs
    // from 2 to 18 within the track.
    const double d = track.height() - 2 * inset;
    const QRectF knobRect(track.left() + inset + t * (track.width() - 2 * inset - d), track.top() + inset, d,
                          d);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobRect.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(knobRect);
}

}  // namespace platform::ui
