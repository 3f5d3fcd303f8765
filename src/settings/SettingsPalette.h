#pragma once
// The colours of the settings window and the arrange overlay in the desktop's appearance: the window's
// background, the palette that Qt's own controls (the language menu, the scroll bars) draw with, and
// the fills of cards, forms and group boxes.

#include "platform/ui/Colors.h"

#include <QColor>
#include <QPalette>
#include <QSizePolicy>
#include <QString>

namespace settingsLook {

QColor windowBackground(platform::ui::Appearance appearance);
QPalette palette(platform::ui::Appearance appearance);

// The line between two rows of a card or a form.
QColor dividerColor(platform::ui::Appearance appearance);

// Full width, as high as the wrapped text needs at that width.
QSizePolicy wideWrappingPolicy();

// A slim scroll bar without arrows: a rounded thumb on a clear track.
QString scrollBarStyle(platform::ui::Appearance appearance);

}  // namespace settingsLook
