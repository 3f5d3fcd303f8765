#pragma once
// The title bar a titled window draws itself where no window manager draws one: the window's title in
// the middle, a close and a minimise button at the leading edge, and dragging the bar moves the window.

#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace platform::ui {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 28;

    enum class Button { close, minimize };

    explicit TitleBar(QWidget* window);

    // Where a button stands in the bar, mirrored in a right-to-left layout.
    QRectF buttonRect(Button button) const;

Q_SIGNALS:
    void closeRequested();
    void minimizeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<Button> buttonAt(const QPointF& point) const;
    void paintButton(QPainter& painter, Button button) const;
    QPoint dragOffset;
    bool dragging = false;
    std::optional<Button> pressed;
    std::optional<Button> hovered;
};

}  // namespace platform::ui
