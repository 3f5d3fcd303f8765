#pragma once
// The program's own windows (its panel, settings window, overlay) as the desktop sees them: each is
// registered with its role, window name, level, frame (global coordinates) and whether it can become
// key, and kept up to date while it moves, shows and hides. The desktop, not the window toolkit, decides
// which of them is the key window: a click elsewhere takes key status from it. Also the desktop's light
// or dark appearance, which the program's views follow. Main thread only.

#include "platform/api/ServiceSlot.h"

#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <optional>

namespace platform {

enum class OwnWindowKind { panel, settings, overlay, other };

struct OwnWindowInfo {
    OwnWindowKind kind = OwnWindowKind::other;
    QString name;   // its name in the window list (may be empty)
    int level = 0;  // higher stands in front; the status bar's level is 25
    QRectF frame;   // global coordinates: origin at the top left of the main display, y down
    bool canBecomeKey = true;
    bool visible = false;
};

class OwnWindows : public QObject {
    Q_OBJECT
public:
    static OwnWindows& shared() { return ServiceSlot<OwnWindows>::get(); }
    static bool isInstalled() { return ServiceSlot<OwnWindows>::isInstalled(); }
    ~OwnWindows() override = default;

    // Answers the window's number, never 0.
    virtual quint32 add(const OwnWindowInfo& window) = 0;
    // Ordering a window out (visible false) or making it unable to become key takes key status from it.
    virtual void update(quint32 number, const OwnWindowInfo& window) = 0;
    virtual void remove(quint32 number) = 0;

    virtual std::optional<quint32> keyWindow() const = 0;
    // Makes a registered window key when it can become key, without activating the application; answers
    // whether it is key now.
    virtual bool makeKey(quint32 number) = 0;
    virtual void resignKey(quint32 number) = 0;

    virtual bool isDarkAppearance() const = 0;
    // Where the desktop's global origin stands in the window toolkit's coordinates.
    virtual QPoint toolkitOrigin() const = 0;

Q_SIGNALS:
    // 0 stands for none.
    void keyWindowChanged(quint32 previous, quint32 current);
    // The desktop switched between the light and the dark appearance: every open window draws itself
    // again in the new one.
    void appearanceChanged();
};

}  // namespace platform
