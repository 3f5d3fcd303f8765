/*
 * Sets up an empty column with equal margins and paints a translucent rounded plate behind it;
 * callers fill the column through content(). The appearance is read at each paint, so a repaint is
 * enough to pick up a change.
 */
#include "settings/SettingsGroupBox.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Shapes.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
constexpr double kRadius = 6;
// The box's own inset around what it holds.
constexpr int kBoxInset = 4;
}  // namespace

SettingsGroupBox::SettingsGroupBox(int padding, int spacing, QWidget* parent) : QWidget(parent) {
    column = new QVBoxLayout(this);
    // The caller's padding comes on top of the fixed inset: a padding of 10 gives margins of 14 on
    // all four sides.
    const int margin = kBoxInset + padding;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SettingsGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    // The half-pixel inset keeps the one-pixel border fully inside the widget.
    const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius);
    painter.fillPath(shape, primaryColor(appearance, appearance == Appearance::dark ? 0.05 : 0.035));
    painter.strokePath(shape, QPen(primaryColor(appearance, appearance == Appearance::dark ? 0.1 : 0.08), 1));
}
