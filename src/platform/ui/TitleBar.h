#pragma once
// The title bar a titled window draws itself where no window manager draws one: the window's title in
// the middle, a close button at the leading edge, and dragging the bar moves the window.

#include <QPoint>
#include <QWidget>

namespace platform::ui {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 28;

    explicit TitleBar(QWidget* window);

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF closeButtonRect() const;
    QPoint dragOffset;
    bool dragging = false;
    bool pressedClose = false;
    bool hoverClose = false;
};

}  // namespace platform::ui
