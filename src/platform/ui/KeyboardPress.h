#pragma once
// Return and Enter press the button that has the keyboard focus, as Space does.

class QAbstractButton;
class QKeyEvent;

namespace platform::ui {

// Clicks `button` for a Return or Enter without modifiers and answers whether it did.
bool pressOnReturn(QAbstractButton* button, const QKeyEvent* event);

}  // namespace platform::ui
