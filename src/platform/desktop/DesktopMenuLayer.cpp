/*
 * Passes painting and mouse events on to the desktop's window and keeps no menu state of its own;
 * only its place and its cut are decided here, on each call of cover().
 */
#include "platform/desktop/DesktopMenuLayer.h"

#include "platform/desktop/DesktopWindow.h"

#include <QPainter>

namespace platform::desktop {

DesktopMenuLayer::DesktopMenuLayer(DesktopWindow& desktop)
    // A tool tip's window type: in front of every other window, never activated, never focused.
    : QWidget(&desktop, Qt::ToolTip | Qt::FramelessWindowHint), desktop(desktop) {
    setObjectName(QStringLiteral("desktopMenus"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void DesktopMenuLayer::cover(const QRegion& shape) {
    if (shape.isEmpty()) {
        hide();
        return;
    }
    // Taking over the desktop's geometry on each call lets the mask, the painting and the
    // forwarded events use the desktop's coordinates unconverted.
    setGeometry(desktop.geometry());
    setMask(shape);
    // Shown only after the mask is set, so it does not first appear uncut.
    if (!isVisible()) show();
    raise();
    update();
}

void DesktopMenuLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    desktop.paintMenus(painter);
}

void DesktopMenuLayer::mousePressEvent(QMouseEvent* event) { desktop.mousePressEvent(event); }

void DesktopMenuLayer::mouseMoveEvent(QMouseEvent* event) { desktop.mouseMoveEvent(event); }

void DesktopMenuLayer::mouseReleaseEvent(QMouseEvent* event) { desktop.mouseReleaseEvent(event); }

}  // namespace platform::desktop
