#pragma once
// Keeps one of the program's top-level widgets registered as its own window on the desktop: its kind,
// name, level, frame and visibility follow the widget, and key status comes from the desktop (not from
// the toolkit's focus). Without a desktop service the window is key from `makeKey` until it is ordered
// out. Also the conversions between screen coordinates (origin at the bottom left of the main display,
// y up), the desktop's global coordinates and the toolkit's.

#include "platform/api/OwnWindows.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace platform::ui {

// Whether the toolkit's windows stack and fade on this platform (not offscreen, where scripts and tests
// run and the desktop's model keeps the stacking).
bool toolkitHasWindowEffects();

namespace geometry {
// Height of the main display (the desktop's, else the toolkit's primary screen).
double mainDisplayHeight();
QRectF screenToGlobal(const QRectF& screen);
QRectF globalToScreen(const QRectF& global);
QRect globalToToolkit(const QRectF& global);
QRectF toolkitToGlobal(const QRect& toolkit);
}  // namespace geometry

class WindowRegistration : public QObject {
    Q_OBJECT
public:
    // Registers `window` (a top-level widget) and lives as its child.
    WindowRegistration(QWidget* window, OwnWindowKind kind, int level, bool canBecomeKey);
    ~WindowRegistration() override;

    quint32 number() const { return windowNumber; }
    bool isKey() const;
    // Answers whether the window is key now.
    bool makeKey();
    // Gives key status up, as a click elsewhere takes it.
    void resignKey();
    void setLevel(int level);
    int level() const { return info.level; }

    // The window's frame in global coordinates, as registered.
    QRectF globalFrame() const { return info.frame; }
    // A window that keeps its own frame (its toolkit geometry may follow later) gives it here; from then
    // on this frame is registered instead of the widget's geometry.
    void setGlobalFrame(const QRectF& frame);

Q_SIGNALS:
    void becameKey();
    void resignedKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void keyChanged(quint32 previous, quint32 current);
    QPointer<QWidget> window;
    OwnWindowInfo info;
    quint32 windowNumber = 0;
    bool localKey = false;  // without a desktop
    bool ownFrame = false;
};

}  // namespace platform::ui
