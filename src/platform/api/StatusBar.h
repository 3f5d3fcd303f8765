#pragma once
// The system status bar and the program's own status items with their buttons. Main thread only,
// except `StatusBarButton::windowFrame()`, which is served from the desktop's model and thread-safe.

#include "platform/api/Menu.h"
#include "platform/api/ServiceSlot.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class StatusBarButton {
public:
    virtual ~StatusBarButton() = default;

    virtual void setImage(const QImage& image) = 0;
    virtual QImage image() const = 0;
    // A template image is drawn from its alpha in the menu bar's text colour.
    virtual void setImageIsTemplate(bool isTemplate) = 0;
    virtual bool imageIsTemplate() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;
    virtual void setToolTip(const QString& toolTip) = 0;
    virtual QString toolTip() const = 0;
    // The dimmed look.
    virtual void setAppearsDisabled(bool disabled) = 0;
    virtual bool appearsDisabled() const = 0;

    // The action runs on the main thread with the application's current event set to the mouse event.
    virtual void setAction(std::function<void()> action) = 0;
    // Which mouse-up events send the action: a mask of `eventMask(...)` values (left mouse-up by default).
    virtual void setSendActionOn(std::uint64_t mask) = 0;

    // The button's window frame in screen coordinates; absent before the item has a place.
    virtual std::optional<QRectF> windowFrame() const = 0;

    // With a menu attached to the item: opens it under the item and tracks it (the main loop runs nested
    // in event-tracking mode until the menu closes). Without one: sends the action, with no current event.
    virtual void performClick() = 0;
};

class StatusItem {
public:
    virtual ~StatusItem() = default;

    virtual double length() const = 0;
    // Re-lays the menu bar's row at once.
    virtual void setLength(double length) = 0;
    virtual QString autosaveName() const = 0;
    // Setting it places the item by "NSStatusItem Preferred Position <name>" in the defaults.
    virtual void setAutosaveName(const QString& name) = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual StatusBarButton* button() = 0;
    virtual void setMenu(std::shared_ptr<Menu> menu) = 0;
    virtual std::shared_ptr<Menu> menu() const = 0;
};

class StatusBar {
public:
    static StatusBar& system() { return ServiceSlot<StatusBar>::get(); }
    virtual ~StatusBar() = default;

    // A new item at the left end of the row, unless its preferred position says otherwise.
    virtual std::shared_ptr<StatusItem> statusItem(double length) = 0;
    virtual void removeStatusItem(const std::shared_ptr<StatusItem>& item) = 0;
    // The menu bar's height.
    virtual double thickness() const = 0;
};

}  // namespace platform
