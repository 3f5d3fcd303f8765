#pragma once
// The cursor stack: a view pushes the pointing-hand cursor while the pointer is over something it can
// click and pops it when the pointer leaves. `PointingHandOnHover` does both for a widget, and also pops
// what it pushed when the widget is hidden or destroyed under the pointer, which never sees the pointer
// leave. Main thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

namespace cursor {
void pushPointingHand();
// Pops the top of the stack; nothing happens on an empty stack.
void pop();
// How many cursors are pushed.
int depth();
}  // namespace cursor

class PointingHandOnHover : public QObject {
    Q_OBJECT
public:
    // Watches `widget` and lives as its child.
    explicit PointingHandOnHover(QWidget* widget);
    ~PointingHandOnHover() override;

    bool isPushed() const { return pushed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void push();
    void release();
    bool pushed = false;
};

}  // namespace platform::ui
