#pragma once
// The values the desktop's model hands out: status items as the desktop shows them, their looks,
// Brisel's own windows, where an event went, open menus, permissions and the event log.

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform::desktop {

// One status item as the desktop shows it: its window, owner, place in the row and flags.
struct StatusItemRecord {
    quint32 window = 0;
    qint32 pid = 0;
    QString owner;
    QString name;
    double x = 0;
    double width = 0;
    double height = 0;
    double position = 0;  // preferred position: distance from the right end of the movable row
    bool fixed = false;
    bool own = false;        // one of Brisel's own items
    bool onDisplay = false;  // whole frame on the main display, right of the application-menu zone
    bool onScreen = false;   // the window flag: its application runs and no assertion hides it
};

// What an item looks like in the bar and in its window picture.
struct ItemLook {
    QString symbol;  // a symbol name, or
    QString text;    // a short text
    QColor color;    // invalid: the bar's text colour
    // Brisel's own items: the button's image, template flag, title and dimmed look.
    QImage image;
    bool imageIsTemplate = false;
    QString title;
    bool appearsDisabled = false;
};

// Brisel's own windows (panel, settings window, overlay), registered by the view kit.
enum class OwnWindowRole { Panel, Settings, Overlay, Other };

struct OwnWindow {
    OwnWindowRole role = OwnWindowRole::Other;
    QString name;   // its window name in the window list (may be empty)
    int level = 0;  // window level: higher stands in front
    QRectF frame;   // global coordinates
    bool canBecomeKey = true;
    bool visible = false;
};

// Where a mouse event went.
struct HitTarget {
    enum class Kind { Nothing, Desktop, OwnWindow, OwnItem, ForeignItem, ForeignWindow, Menu };
    Kind kind = Kind::Nothing;
    quint32 window = 0;  // the window or item number
    qint32 pid = 0;      // the application it went to
};

// One row of an open menu, with its place for drawing and clicking.
struct MenuRow {
    QString title;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool hasSubmenu = false;
    QString keyEquivalent;
    QRectF frame;  // global coordinates
};

struct OpenMenuInfo {
    bool own = false;        // Brisel's tracked menu (else another application's)
    quint32 itemWindow = 0;  // the status item it opened under (0: a pop-up menu or the desktop's own)
    QString owner;
    QRectF frame;  // global coordinates
    std::vector<MenuRow> rows;
    int highlighted = -1;      // the row the keyboard or the pointer is on, -1 for none
    bool rightToLeft = false;  // titles and check marks from the right
};

enum class Permission { ScreenRecording, Accessibility, Location };

// One entry of the event log.
struct LogEntry {
    double time = 0;  // seconds on the monotonic clock
    QString kind;     // "openURL", "openApplication", "prompt", "activate", "menuOpened", "menuChosen",
                      // "menuClosed", "drag", "launch", "quit", "permission", "click", "appearance"
    QJsonObject detail;
};

}  // namespace platform::desktop
