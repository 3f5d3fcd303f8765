#pragma once
// What the window system under the toolkit's windows does for them. Without a compositing manager an
// X server shows the transparent parts of a window as black, so rounded windows are cut to their shape;
// without a window manager nobody draws title bars, so titled windows draw their own. Offscreen, where
// tests and scripts take their pictures, both count as present and nothing changes.

#include <QPainterPath>
#include <QWidget>

namespace platform::ui {

bool windowSystemComposites();
bool windowManagerRuns();

// Cuts `window` to `shape` (in its own coordinates) where the window system does not composite;
// elsewhere the window's own transparency shows the shape and the window is left as it is.
void fitWindowToShape(QWidget* window, const QPainterPath& shape);

}  // namespace platform::ui
