/*
 * Lets a focused button's key handler turn Return into a click.
 */
#include "platform/ui/KeyboardPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace platform::ui {

bool pressOnReturn(QAbstractButton* button, const QKeyEvent* event) {
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries this modifier, which must not count.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A held key clicks once.
    if (!returnKey || modifiers != Qt::NoModifier || event->isAutoRepeat()) return false;
    button->click();
    return true;
}

}  // namespace platform::ui
