/*
 * Asks the X server, over the toolkit's own connection, whether a compositing manager and a window
 * manager are present, and keeps each answer for the life of the process. Where there is no X
 * connection nothing is asked and fixed answers apply: composited, managed, but without shadows.
 * Cutting a window to its shape depends on the first answer, while grabbing the screen goes
 * through the toolkit alone.
 */
#include "platform/ui/WindowSystem.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::ui {

namespace {

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

// Null on every platform but xcb, which callers take as "not X". The connection belongs to the
// toolkit and must not be closed here.
xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != u"xcb") return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// xcb hands out replies allocated with malloc, so they are released with free; a failed request
// gives null, which each user checks.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The 1 asks for an existing atom only. A name nobody has registered therefore gives kNoAtom, as a
// failed request does, and asking leaves nothing behind on the server.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : kNoAtom;
}

xcb_window_t firstRoot(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : kNoWindow;
}

// A compositing manager owns the selection _NET_WM_CM_S<n> of the screen it composites.
bool x11Composites(xcb_connection_t* connection) {
    const xcb_atom_t selection = atom(connection, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE) return false;
    const XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

// A window manager that follows the desktop conventions names its check window on the root window.
bool x11HasWindowManager(xcb_connection_t* connection) {
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t root = firstRoot(connection);
    if (check == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return false;
    // The length of 1 counts 32-bit units, enough for one window id, whereas the reply's length is
    // in bytes, hence the 4. A missing property comes back with another type and fails the first
    // test.
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4;
}

}  // namespace

bool windowSystemComposites() {
    // Asked once: a compositing manager starting or ending later is not followed.
    static const bool composites = [] {
        xcb_connection_t* connection = x11Connection();
        return connection == nullptr || x11Composites(connection);
    }();
    return composites;
}

bool windowSystemDrawsShadows() {
    static const bool draws = [] {
        xcb_connection_t* connection = x11Connection();
        // The null case is the reverse of windowSystemComposites(): off X that one answers true
        // and this one false, so the two cannot stand in for each other.
        return connection != nullptr && x11Composites(connection);
    }();
    return draws;
}

bool windowManagerRuns() {
    static const bool runs = [] {
        xcb_connection_t* connection = x11Connection();
        return connection == nullptr || x11HasWindowManager(connection);
    }();
    return runs;
}

void fitWindowToShape(QWidget* window, const QPainterPath& shape) {
    if (windowSystemComposites()) return;
    // The curves are flattened and rounded to whole pixels. The mask does not follow later size
    // changes, so a resized window has to be fitted again.
    window->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

QImage screenContents(const QRect& area) {
    // The screen under the area's centre is used, or the primary one when the centre lies on none.
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty()) return QImage();
    // grabWindow counts from the screen's own corner: on a screen starting at x 1920, an area at x
    // 2000 is grabbed from 80.
    const QPoint at = area.topLeft() - screen->geometry().topLeft();
    return screen->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage();
}

}  // namespace platform::ui
