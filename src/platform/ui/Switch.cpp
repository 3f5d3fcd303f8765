/*
 * Shows the button's checked state as a knob position between 0 and 1 that an animation moves.
 * Both ways the state can change, from code and by a click, end in slideTo(), which starts the
 * slide or, while the switch is hidden, jumps to the end. Each animation step stores the position
 * and asks for a repaint, and painting derives the knob's place and the track's colour from that
 * one number.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Shapes.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

namespace {
constexpr double kKnobInset = 2;
constexpr double kTitleGap = 8;
constexpr double kTitleSize = 13;
}  // namespace

Switch::Switch(QWidget* parent) : Switch(QString(), parent) {}

Switch::Switch(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setText(title);
    setFont(uiFont(kTitleSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    slide.setDuration(150);
    // Slows towards the end without overshooting, so the position stays within 0 to 1, as the
    // colour mix in paintEvent() needs.
    slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob = value.toDouble();
        update();
    });
}

QSize Switch::sizeHint() const {
    double width = trackWidth;
    // Rounded up below so the title is not cut: a title 50.3 wide gives 38 + 50.3 + 8 = 96.3,
    // hence 97.
    if (!text().isEmpty()) width += textWidth(text(), UiFont{kTitleSize}) + kTitleGap;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(trackHeight));
}

QRectF Switch::trackRect() const {
    const double x = layoutDirection() == Qt::RightToLeft ? 0 : width() - trackWidth;
    return QRectF(x, (height() - trackHeight) / 2, trackWidth, trackHeight);
}

bool Switch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void Switch::checkStateSet() { slideTo(isChecked()); }

void Switch::nextCheckState() {
    QAbstractButton::nextCheckState();
    // Qt holds back checkStateSet() while a click flips the state, so without this call a clicked
    // switch would change but its knob would stay put.
    slideTo(isChecked());
}

void Switch::slideTo(bool on) {
    const double target = on ? 1.0 : 0.0;
    slide.stop();
    if (!isVisible()) {
        knob = target;
        update();
        return;
    }
    // Starts from where the knob is now, not from the opposite end, so a switch flipped back in
    // mid-slide turns round without a jump.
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
    // Mirrors the knob's place only; the colour below still follows the unmirrored position, so
    // off looks off in both directions.
    const double t = rtl ? 1.0 - knob : knob;
    QColor fill;
    fill.setRgbF(
        off.redF() + (on.redF() - off.redF()) * knob, off.greenF() + (on.greenF() - off.greenF()) * knob,
        off.blueF() + (on.blueF() - off.blueF()) * knob, off.alphaF() + (on.alphaF() - off.alphaF()) * knob);
    painter.fillPath(capsule(track), fill);
    const double d = trackHeight - 2 * kKnobInset;
    // The knob is 22 - 4 = 18 wide and travels 38 - 4 - 18 = 16, so halfway its left edge is 2 + 8
    // = 10 from the track's.
    const QRectF knobRect(track.left() + kKnobInset + t * (trackWidth - 2 * kKnobInset - d),
                          track.top() + kKnobInset, d, d);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobRect.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(knobRect);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(on, 0.5), 2));
        painter.drawPath(capsule(track.adjusted(-1.5, -1.5, 1.5, 1.5)));
    }
}

}  // namespace platform::ui
