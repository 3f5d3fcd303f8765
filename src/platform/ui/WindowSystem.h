#pragma once
// What the window system under the toolkit's windows does for them. Without a compositing manager an
// X server shows the transparent parts of a window as black, so rounded windows are cut to their shape;
// without a window manager nobody draws title bars, so titled windows draw their own. Offscreen, where
// tests and scripts take their pictures, both count as present and nothing changes. Shadows are drawn
// only by a compositing manager on X; offscreen nobody draws them, and the desktop's pictures show
// what the windows paint themselves.

#include <QImage>
#include <QPainterPath>
#include <QWidget>

namespace platform::ui {

bool windowSystemComposites();
bool windowManagerRuns();
bool windowSystemDrawsShadows();

// Cuts `window` to `shape` (in its own coordinates) where the window system does not composite;
// elsewhere the window's own transparency shows the shape and the window is left as it is.
void fitWindowToShape(QWidget* window, const QPainterPath& shape);

// What the screen shows in `area` (the toolkit's global coordinates); a null image where there is no
// screen to ask.
QImage screenContents(const QRect& area);

}  // namespace platform::ui
