#pragma once
// The layer in front of every window of a person's run on which the desktop's window draws the open
// menus, so that a menu that opens over one of Brisel's windows (a picker's menu over the settings
// window) is seen and clicked there. It stands where the desktop's window stands, cut to the menus'
// shapes (it needs no compositing manager), takes no keyboard focus, and hands its mouse events to the
// desktop's window, whose coordinates it shares.

#include <QWidget>

namespace platform::desktop {

class DesktopWindow;

class DesktopMenuLayer : public QWidget {
    Q_OBJECT
public:
    explicit DesktopMenuLayer(DesktopWindow& desktop);

    // Shows the layer cut to `shape` (the desktop's coordinates), or hides it when `shape` is empty.
    void cover(const QRegion& shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DesktopWindow& desktop;
};

}  // namespace platform::desktop
