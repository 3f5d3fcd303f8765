/*
 * Keeps a count beside Qt's stack of override cursors and ties one push to one hovered widget.
 * Enter leads to push(), while Leave, Hide, DeferredDelete and the destructor lead to release().
 * The pushed flag pairs the two, so repeated events do not unbalance the stack.
 */
#include "platform/ui/Cursor.h"

#include <QEvent>
#include <QGuiApplication>

namespace platform::ui {

namespace {
int stackDepth = 0;
}

namespace cursor {

void pushPointingHand() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    ++stackDepth;
}

void pop() {
    // The count covers only pushes made here, so an extra pop leaves override cursors set
    // elsewhere alone.
    if (stackDepth == 0) return;
    QGuiApplication::restoreOverrideCursor();
    --stackDepth;
}

int depth() { return stackDepth; }

}  // namespace cursor

PointingHandOnHover::PointingHandOnHover(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
}

PointingHandOnHover::~PointingHandOnHover() { release(); }

void PointingHandOnHover::push() {
    if (pushed) return;
    pushed = true;
    cursor::pushPointingHand();
}

void PointingHandOnHover::release() {
    if (!pushed) return;
    pushed = false;
    cursor::pop();
}

bool PointingHandOnHover::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            push();
            break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::DeferredDelete:
            release();
            break;
        default:
            break;
    }
    // The base class returns false, so the widget still gets the event.
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::ui
