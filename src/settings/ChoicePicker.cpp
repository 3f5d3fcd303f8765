/*
 * Reports the selection as read back after setting it, and nothing when that is empty.
 */
#include "settings/ChoicePicker.h"

void ChoicePicker::choose(const QString& tagOrTitle) {
    setSelection(tagOrTitle);
    if (!selection().isEmpty()) Q_EMIT activated(selection());
}
