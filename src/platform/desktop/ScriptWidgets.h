#pragma once
// What a desktop script does to Brisel's own windows (real Qt widgets): finding a window or a widget by
// its object name or at a global point, clicking, hovering, typing, setting a control's value, the drag of
// a tile, and describing a window and its named widgets as one JSON object.
//
// A widget that can be dragged in a script carries its payload in the dynamic property "dragText"
// (itself or a parent); the drop goes to the widget under the end point as drag-enter, drag-move and
// drop events carrying that text as text/plain (an offscreen run cannot run a real drag).

#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QKeyEvent;

namespace platform::desktop::scriptWidgets {

// The visible top-level windows of the program, front first (tool tips and `excluded`, the desktop's own
// window, left out).
std::vector<QWidget*> visibleWindows(const QWidget* excluded = nullptr);
// The front window at a global point.
QWidget* windowAt(QPointF global, const QWidget* excluded = nullptr);
// The visible top-level window with that object name; else a hidden one; else none.
QWidget* windowNamed(const QString& objectName);
// A widget of any top-level window with that object name, visible ones first.
QWidget* widgetNamed(const QString& objectName);

// Mouse press and release at a global point inside `window`, to the child there. `right` uses the
// right button; `modifiers` are Qt's.
void click(QWidget* window, QPointF global, bool right, Qt::KeyboardModifiers modifiers);
// Moves the pointer over `window` (or out of every window with none): leave and enter events for the
// widgets it leaves and enters, and a mouse move to the one under it.
void hover(QWidget* window, QPointF global);
// Clicks a widget found by name: a button is clicked, any other widget gets a press and release at its
// centre.
void clickWidget(QWidget* widget);
// Sets the value of a named widget from a script's text: checkable buttons "true"/"false", spin boxes
// and sliders a number, combo boxes an item's text or index, line edits any text; other widgets through
// their user property. Answers a message when the value does not fit the widget.
std::optional<QString> setWidgetValue(QWidget* widget, const QString& value);
// A key press and release to the focus widget of `window` (or the window itself). `key` is a single
// character or one of the script's key names.
void pressKey(QWidget* window, const QString& key);
// A tile drag from `from` in `source` to `to` in `target` (see above); answers false when nothing under
// `from` carries a payload.
bool dragBetween(QWidget* source, QPointF from, QWidget* target, QPointF to);

// {"visible":true,"name":…,"frame":[x,y,w,h],"widgets":[{…}, …]} for a window, {"visible":false} when
// there is no visible window of that name.
QByteArray describeWindow(const QString& objectName);

// Global points are the desktop's; Qt's own global positions are offset by where the desktop's window
// stands on the screen (zero in scripted runs).
void setDesktopOrigin(QPoint origin);
QPoint desktopOrigin();

}  // namespace platform::desktop::scriptWidgets
