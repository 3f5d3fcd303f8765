#pragma once
// The picture of the desktop as a person sees it: the background, the menu bar with every status item,
// Brisel's own windows at their places and the open menus on top. The desktop's window paints the same
// layers, and a script's `screenshot` renders them into an image, offscreen too.

#include <QFont>
#include <QImage>

class QPainter;
class QWidget;

namespace platform::desktop {

class DesktopModel;

// The font every picture of the desktop uses, pinned so that reference images stay stable: Inter, else
// DejaVu Sans.
QFont desktopFont();

// The desktop's own layers (background, menu bar) in global coordinates.
void paintDesktop(QPainter& painter, const DesktopModel& model);

// A picture of the main display: the desktop's layers, then every visible top-level window of the
// program except `excluded` (the desktop's own window), back to front, then the open menus.
QImage renderDesktopPicture(const DesktopModel& model, const QWidget* excluded = nullptr);

}  // namespace platform::desktop
