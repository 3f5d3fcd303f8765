/*
 * Mirrors one widget's name, level, frame and visibility into a record and passes it to the
 * desktop service whenever the widget shows, hides, moves or resizes. The constructor settles
 * which of two modes holds: with a window number the desktop decides who is key and its change
 * signal is relayed as becameKey or resignedKey, while number 0 leaves that to a local flag.
 * sync() is the common path by which the record reaches the desktop after registration. The
 * geometry helpers convert frames between the bottom-left, global and toolkit coordinate systems.
 */
#include "platform/ui/WindowRegistration.h"

#include "platform/api/Screens.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::ui {

bool toolkitHasWindowEffects() {
    // Worked out at the first call and kept, so that call must come after the QGuiApplication
    // exists.
    static const bool has =
        QGuiApplication::platformName() != u"offscreen" && QGuiApplication::platformName() != u"minimal";
    return has;
}

namespace geometry {

double mainDisplayHeight() {
    if (Screens::isInstalled()) return Screens::shared().primaryHeight();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// With a main display 900 high, a rectangle at y 100 and 200 high lands at 900 - 100 - 200 = 600;
// flipping again gives 900 - 600 - 200 = 100.
QRectF screenToGlobal(const QRectF& screen) {
    return QRectF(screen.x(), mainDisplayHeight() - screen.y() - screen.height(), screen.width(),
                  screen.height());
}

QRectF globalToScreen(const QRectF& global) {
    // The same flip both ways.
    return screenToGlobal(global);
}

namespace {
QPoint origin() { return OwnWindows::isInstalled() ? OwnWindows::shared().toolkitOrigin() : QPoint(); }
}  // namespace

// Position and size are each rounded to whole units, halves away from zero (10.5 becomes 11),
// before the toolkit's origin is added.
QRect globalToToolkit(const QRectF& global) {
    const QPoint o = origin();
    return QRect(
        static_cast<int>(std::lround(global.x())) + o.x(), static_cast<int>(std::lround(global.y())) + o.y(),
        static_cast<int>(std::lround(global.width())), static_cast<int>(std::lround(global.height())));
}

QRectF toolkitToGlobal(const QRect& toolkit) { return QRectF(toolkit.translated(-origin())); }

}  // namespace geometry

WindowRegistration::WindowRegistration(QWidget* window, OwnWindowKind kind, int level, bool canBecomeKey)
    : QObject(window), window(window) {
    info.kind = kind;
    info.level = level;
    info.canBecomeKey = canBecomeKey;
    info.name = window->objectName();
    info.frame = geometry::toolkitToGlobal(window->frameGeometry());
    info.visible = window->isVisible();
    // Without a service the number stays 0, which the other methods read as local mode; a service
    // installed later is not picked up.
    if (OwnWindows::isInstalled()) {
        windowNumber = OwnWindows::shared().add(info);
        connect(&OwnWindows::shared(), &OwnWindows::keyWindowChanged, this, &WindowRegistration::keyChanged);
    }
    window->installEventFilter(this);
}

WindowRegistration::~WindowRegistration() {
    if (windowNumber == 0 || !OwnWindows::isInstalled()) return;
    // The window is going away: it hears no more of its key status.
    disconnect(&OwnWindows::shared(), nullptr, this, nullptr);
    OwnWindows::shared().remove(windowNumber);
}

bool WindowRegistration::isKey() const {
    if (windowNumber == 0) return localKey;
    return OwnWindows::isInstalled() && OwnWindows::shared().keyWindow() == windowNumber;
}

bool WindowRegistration::makeKey() {
    // The desktop must know the current frame and visibility before it is asked for key status.
    sync();
    if (windowNumber == 0) {
        if (!info.canBecomeKey || localKey) return localKey;
        localKey = true;
        Q_EMIT becameKey();
        return true;
    }
    return OwnWindows::shared().makeKey(windowNumber);
}

void WindowRegistration::resignKey() {
    if (windowNumber == 0) {
        if (!localKey) return;
        localKey = false;
        Q_EMIT resignedKey();
        return;
    }
    if (isKey()) OwnWindows::shared().resignKey(windowNumber);
}

void WindowRegistration::setLevel(int level) {
    info.level = level;
    sync();
}

void WindowRegistration::setGlobalFrame(const QRectF& frame) {
    // Set before the comparison, so that even a frame equal to the registered one stops sync()
    // from following the widget.
    ownFrame = true;
    if (info.frame == frame) return;
    info.frame = frame;
    sync();
}

void WindowRegistration::sync() {
    if (!window) return;
    info.name = window->objectName();
    if (!ownFrame) info.frame = geometry::toolkitToGlobal(window->frameGeometry());
    const bool wasVisible = info.visible;
    info.visible = window->isVisible();
    if (windowNumber != 0) {
        // Key status lost through hiding is the desktop's to report here; the branch below does it
        // locally, and only on the step from visible to hidden, so a window made key before its
        // first showing stays key.
        if (OwnWindows::isInstalled()) OwnWindows::shared().update(windowNumber, info);
    } else if (wasVisible && !info.visible && localKey) {
        localKey = false;
        Q_EMIT resignedKey();
    }
}

// When key status goes from window 3 to 5, number 3 emits resignedKey, number 5 becameKey and
// others nothing; an unchanged number emits neither.
void WindowRegistration::keyChanged(quint32 previous, quint32 current) {
    if (windowNumber == 0) return;
    if (previous == windowNumber && current != windowNumber) Q_EMIT resignedKey();
    if (current == windowNumber && previous != windowNumber) Q_EMIT becameKey();
}

// Only observes: the event goes on to the widget. A new object name raises none of these events
// and is picked up at the next sync().
bool WindowRegistration::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
                sync();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::ui
