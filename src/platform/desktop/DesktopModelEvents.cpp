// Mouse and key events: where they go, global monitors, command-drags, synthetic events and the pointer.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Application.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

namespace platform::desktop {

namespace {

bool isDown(EventType type) {
    return type == EventType::LeftMouseDown || type == EventType::RightMouseDown ||
           type == EventType::OtherMouseDown;
}

bool isUp(EventType type) {
    return type == EventType::LeftMouseUp || type == EventType::RightMouseUp ||
           type == EventType::OtherMouseUp;
}

// The middle button has no event type of its own here and shares the "other" types. The return
// after the switch covers a value outside the three enumerators.
EventType downType(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return EventType::LeftMouseDown;
        case MouseButton::Right:
            return EventType::RightMouseDown;
        case MouseButton::Center:
            return EventType::OtherMouseDown;
    }
    return EventType::LeftMouseDown;
}

EventType upType(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return EventType::LeftMouseUp;
        case MouseButton::Right:
            return EventType::RightMouseUp;
        case MouseButton::Center:
            return EventType::OtherMouseUp;
    }
    return EventType::LeftMouseUp;
}

// A drop as the event log records it.
void logDrag(ModelState& s, quint32 window, const QString& owner, double fromX, double toX, double x,
             bool moved, bool user) {
    // The window number is widened to qint64 because a quint32 above 2147483647 would not fit the
    // int that JSON values also accept.
    QJsonObject detail{{QStringLiteral("window"), qint64(window)},
                       {QStringLiteral("owner"), owner},
                       {QStringLiteral("fromX"), fromX},
                       {QStringLiteral("toX"), toX},
                       {QStringLiteral("x"), x},
                       {QStringLiteral("moved"), moved}};
    // The key is present just for drags made through userDrag. Drops made by posted events leave
    // it out instead of writing false.
    if (user) detail.insert(QStringLiteral("user"), true);
    s.appendLog(QStringLiteral("drag"), detail);
}

}  // namespace

// ---------------------------------------------------------------- hit testing

HitTarget ModelState::hit(QPointF global) const {
    // Brisel's visible windows, front to back by level.
    const OwnWindowRecord* front = nullptr;
    // Own windows are tested before menu bar items, and those before other applications' windows,
    // so an own window covering an item takes the click. The strict comparison keeps the earlier
    // record when two windows share a level.
    for (const auto& record : ownWindows) {
        if (!record.window.visible || !record.window.frame.contains(global)) continue;
        if (!front || record.window.level > front->window.level) front = &record;
    }
    if (front) return {HitTarget::Kind::OwnWindow, front->number, ownPid};
    if (const RowItem* place = row.itemAt(global)) {
        // A negative app index marks one of Brisel's own items. Otherwise it is an index into
        // apps.
        const ItemState& found = *item(place->window);
        return {found.app < 0 ? HitTarget::Kind::OwnItem : HitTarget::Kind::ForeignItem, found.window,
                ownerPid(found)};
    }
    // The first window that contains the point wins, so the order of this list decides which of
    // two overlapping windows is hit. Raw, off-screen and desktop-element windows let the point
    // through.
    for (const auto& window : windows) {
        if (window.config.raw || !window.config.onScreen || window.config.desktopElement) continue;
        if (!window.config.bounds.contains(global)) continue;
        // A configured pid is the starting value, or 0 without one. An application whose name
        // matches the configured owner then replaces it with its own pid.
        qint32 pid = window.config.pid.value_or(0);
        for (const auto& app : apps) {
            if (window.config.owner && app.config.name == *window.config.owner) pid = app.pid;
        }
        return {HitTarget::Kind::ForeignWindow, window.number, pid};
    }
    return {HitTarget::Kind::Desktop, 0, 0};
}

// Only the height is compared, and the lower edge is excluded: with the display at y 0 and a bar
// 24 high, 23.5 is in the bar and 24 is not. Without a main display there is no bar.
bool ModelState::inMenuBar(QPointF global) const {
    const auto& main = row.display();
    return main && global.y() >= main->y && global.y() < main->y + main->menuBarHeight;
}

// ---------------------------------------------------------------- delivery

void deliverToMonitors(ModelScope& scope, EventType type, std::uint64_t flags, QPointF global) {
    // One event is built for all monitors, with the position converted by toScreen, while the
    // model itself keeps working in global coordinates.
    const Event event{type, flags, scope.state.toScreen(global)};
    for (const auto& [token, monitor] : scope.state.monitors) {
        if (!(monitor.mask & eventMask(type))) continue;
        // The closure holds its own copies of handler and event, so it does not depend on the
        // monitor's entry still being in the map when it runs.
        scope.queued([handler = monitor.handler, event] { handler(event); });
    }
}

// Runs the item's action with the event readable as the application's current event, and clears it
// afterwards so that later code does not see a stale click. The action is copied, so the closure
// needs no reference to the item's record.
void sendOwnAction(ModelScope& scope, const ItemState& item, std::optional<Event> event) {
    if (!item.action) return;
    scope.onMain([action = item.action, event] {
        Application::shared().setCurrentEvent(event);
        action();
        Application::shared().setCurrentEvent(std::nullopt);
    });
}

// Offers the press to an open menu first and hit-tests the desktop after that. The posted flag
// marks synthetic presses: they follow the same path but neither change the key window nor open
// the desktop's menu.
HitTarget mouseDown(ModelScope& scope, QPointF global, MouseButton button, std::uint64_t flags, bool posted) {
    ModelState& s = scope.state;
    const EventType type = downType(button);
    if (s.tracked.open) {
        // While Brisel tracks a menu, a mouse-down outside it closes the menu and goes nowhere else.
        const auto info = s.menuInfo();
        if (!info || !info->frame.contains(global)) {
            s.tracked.open = false;
            scope.emitChanged();
        }
        // A press inside the menu chooses nothing yet. mouseUp picks the row, so a press can slide
        // to another row before release.
        return {HitTarget::Kind::Menu, s.tracked.itemWindow, s.ownPid};
    }
    if (s.foreign) {
        const auto info = s.menuInfo();
        // Another application's menu reports pid 0, here and in mouseUp, though its item window is
        // known.
        if (info && info->frame.contains(global)) return {HitTarget::Kind::Menu, s.foreign->itemWindow, 0};
        // Unlike a press outside Brisel's own menu, this one goes on after closing the menu and
        // still acts on whatever lies under it. Closing first also keeps a newly opened menu from
        // overwriting one whose close was never logged.
        closeForeignMenu(scope, QStringLiteral("click"));
    }
    const HitTarget target = s.hit(global);
    // Forgets any earlier press, so a release can complete only the press that came last.
    s.pressedOwnItem.reset();
    switch (target.kind) {
        case HitTarget::Kind::OwnWindow:
            if (!posted) {
                for (const auto& record : s.ownWindows) {
                    // A window that cannot become key still receives the click, but the key window
                    // stays as it was.
                    if (record.number == target.window && record.window.canBecomeKey) {
                        setKeyWindow(scope, target.window);
                    }
                }
            }
            break;
        // A press on Brisel's own item leaves the key window alone and is not shown to the
        // monitors. Remembering the item lets mouseUp check that the release came on the same one.
        case HitTarget::Kind::OwnItem: {
            s.pressedOwnItem = target.window;
            const ItemState* record = s.item(target.window);
            if (record && record->menu) {
                // An item with a menu opens it on the press, not the release. performClick makes
                // its own scope and does not return until the menu closes, so it is handed to
                // onMain instead of being called inside this scope.
                scope.onMain([model = &scope.model, window = target.window] { model->performClick(window); });
            }
            break;
        }
        case HitTarget::Kind::ForeignItem:
            if (!posted) setKeyWindow(scope, std::nullopt);
            openForeignMenu(scope, target.window);
            deliverToMonitors(scope, type, flags, global);
            break;
        case HitTarget::Kind::ForeignWindow:
        case HitTarget::Kind::Desktop:
        case HitTarget::Kind::Nothing:
            if (!posted) setKeyWindow(scope, std::nullopt);
            // Other applications' windows are not drawn: to a person, all below the menu bar that is
            // not Brisel's is the desktop's background.
            if (!posted && target.kind != HitTarget::Kind::Nothing && !s.inMenuBar(global) &&
                (button == MouseButton::Right || (flags & ModifierFlag::Control)))
                openDesktopMenu(scope, global);
            deliverToMonitors(scope, type, flags, global);
            break;
        case HitTarget::Kind::Menu:
            break;
    }
    return target;
}

// An open menu gets the release if it lies within the menu's frame. Otherwise the release is
// hit-tested like any other, which can complete a click on an own item.
HitTarget mouseUp(ModelScope& scope, QPointF global, MouseButton button, std::uint64_t flags) {
    ModelState& s = scope.state;
    const EventType type = upType(button);
    if (s.tracked.open || s.foreign) {
        const auto info = s.menuInfo();
        // The release of the click that opened the desktop's menu chooses nothing, also where the
        // menu, kept on the display, came to stand under it.
        const bool opening = s.foreign && s.foreign->app < 0 && global == s.foreign->at;
        if (info && info->frame.contains(global)) {
            for (const auto& row : info->rows) {
                if (opening || row.separator || !row.enabled || !row.frame.contains(global)) continue;
                // The choice is passed on by title, because the rows belong to a local snapshot
                // that is gone when this function returns.
                scope.later([model = &scope.model, title = row.title] { model->chooseMenuItem(title); });
            }
            // Reached also for a release on a separator, a disabled row or the padding: the menu
            // swallows it and stays open.
            return {HitTarget::Kind::Menu, info->itemWindow, info->own ? s.ownPid : 0};
        }
    }
    const HitTarget target = s.hit(global);
    if (target.kind == HitTarget::Kind::OwnItem) {
        const ItemState* record = s.item(target.window);
        // An item acts on release if the press was on the same item and its mask includes this
        // event type. Pressing item 5 and releasing on item 6 does nothing. Items with a menu are
        // left out, since their press already opened it.
        if (record && s.pressedOwnItem == target.window && (record->sendMask & eventMask(type)) &&
            !record->menu) {
            sendOwnAction(scope, *record, Event{type, flags, s.toScreen(global)});
        }
    } else if (target.kind != HitTarget::Kind::OwnWindow) {
        deliverToMonitors(scope, type, flags, global);
    }
    // Cleared wherever the release landed, so a press that slid off its item cannot be completed
    // by a later release.
    s.pressedOwnItem.reset();
    return target;
}

// ---------------------------------------------------------------- user input

HitTarget DesktopModel::userMouseDown(QPointF global, MouseButton button, std::uint64_t flags) {
    ModelScope scope(*this);
    // The point is clamped before the hit test, so a press beyond the displays acts at the place
    // where the pointer comes to rest.
    scope.state.pointer = scope.state.clampToDisplays(global);
    return mouseDown(scope, scope.state.pointer, button, flags, false);
}

HitTarget DesktopModel::userMouseUp(QPointF global, MouseButton button, std::uint64_t flags) {
    ModelScope scope(*this);
    scope.state.pointer = scope.state.clampToDisplays(global);
    return mouseUp(scope, scope.state.pointer, button, flags);
}

HitTarget DesktopModel::userClick(QPointF global, MouseButton button, std::uint64_t flags) {
    const HitTarget down = userMouseDown(global, button, flags);
    // The press has just closed Brisel's menu by landing outside it. Sending the release as well
    // could act on what lies beneath, so the click ends here. If the menu is still open, the
    // release follows and may choose a row.
    if (down.kind == HitTarget::Kind::Menu && !openMenu()) return down;
    userMouseUp(global, button, flags);
    return down;
}

void DesktopModel::userMove(QPointF global) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    s.pointer = s.clampToDisplays(global);
    // Mouse-moved events go to the active application; Brisel's monitors see them while another is.
    if (!s.briselActive) deliverToMonitors(scope, EventType::MouseMoved, 0, s.pointer);
}

// A command-drag that starts in the menu bar moves an item in one step, without passing through
// mouseDown and mouseUp. Any other drag becomes a plain left press, move and release with no
// modifier flags.
void DesktopModel::userDrag(QPointF from, QPointF to, bool command) {
    {
        // The inner block ends this scope before the fallback below, whose calls each open a scope
        // of their own.
        ModelScope scope(*this);
        ModelState& s = scope.state;
        if (command && s.inMenuBar(from)) {
            // The last item made whose frame on display holds the point.
            const ItemState* dragged = nullptr;
            for (const auto& item : s.items) {
                if (s.onDisplay(item) && s.frame(item).contains(from)) dragged = &item;
            }
            s.pointer = s.clampToDisplays(from);
            const HitTarget target = s.hit(from);
            // Monitors are told of the press unless it fell on Brisel's own item or window, in
            // line with mouseDown.
            if (target.kind != HitTarget::Kind::OwnItem && target.kind != HitTarget::Kind::OwnWindow) {
                setKeyWindow(scope, std::nullopt);
                deliverToMonitors(scope, EventType::LeftMouseDown, ModifierFlag::Command, s.pointer);
            }
            if (s.foreign) closeForeignMenu(scope, QStringLiteral("click"));
            // A fixed item, or a drag that began on an empty part of the bar, moves nothing, but
            // the pointer still ends at the destination.
            if (dragged && !s.slot(*dragged).fixed) {
                // Number, owner and old position are read before the drop, and the item is looked
                // up again by number afterwards, so the log does not depend on records that
                // dropItem may change.
                const quint32 window = dragged->window;
                const QString owner = s.ownerName(*dragged);
                const double fromX = s.slot(*dragged).x;
                // The item shifts by the distance of the drag, which keeps the grab point: an item
                // at 900 taken at 910 and released at 960 is dropped at 950, not 960.
                const double toX = fromX + (to.x() - from.x());
                const bool moved = dropItem(scope, window, toX);
                const RowItem* after = s.row.find(window);
                logDrag(s, window, owner, fromX, toX, after ? after->x : toX, moved, true);
            }
            s.pointer = s.clampToDisplays(to);
            return;
        }
    }
    userMouseDown(from, MouseButton::Left, 0);
    userMove(to);
    userMouseUp(to, MouseButton::Left, 0);
}

// Returns nothing when a menu took the key. Otherwise it returns the key window that should
// receive it, which may also be none.
std::optional<quint32> DesktopModel::userKey(const QString& key) {
    ModelScope scope(*this);
    if (menuKey(scope, key)) return std::nullopt;
    return scope.state.keyWindow;
}

// ---------------------------------------------------------------- synthetic events

void DesktopModel::post(const MouseEvent& event) {
    // Events that name an item through their integer fields can drag it without any hit test. The
    // rest are treated like input at the pointer, but marked as posted.
    ModelScope scope(*this);
    ModelState& s = scope.state;
    s.pointer = s.clampToDisplays(event.location);
    // Keeps a field that was never set apart from one set to 0, which the addressing check below
    // relies on.
    const auto field = [&](int f) {
        return event.integerFields.count(f) ? std::optional<std::int64_t>(event.integerValueField(f))
                                            : std::nullopt;
    };
    const auto pid = field(EventField::targetUnixProcessID);
    const auto number = field(EventField::windowNumber);
    const auto under = field(EventField::windowUnderMousePointer);
    const auto handler = field(EventField::windowUnderMousePointerThatCanHandleThisEvent);
    // An event counts as addressed if it carries a pid and the three window fields agree. Whether
    // that window is an item owned by that pid is checked separately.
    const bool addressed = pid && number && under && handler && *number == *under && *number == *handler;
    // The range is tested before narrowing: without it, 0x100000005 would be cut to 5 and find the
    // wrong item.
    const ItemState* target =
        addressed && *number >= 0 && *number <= 0xffffffffLL ? s.item(quint32(*number)) : nullptr;
    const bool addressesItem = target && s.exists(*target) && s.ownerPid(*target) == *pid;

    if (event.type == EventType::LeftMouseDown && (event.flags & ModifierFlag::Command) && addressesItem &&
        !s.slot(*target).fixed && s.slot(*target).inRow) {
        // A new command-down replaces a pending one.
        s.pendingDrag = target->window;
        if (target->app >= 0) deliverToMonitors(scope, event.type, event.flags, s.pointer);
        return;
    }
    // An addressed release ends here whether or not it completes a drag, so it never reaches the
    // hit test. The command flag is needed on the press but not on the release.
    if (event.type == EventType::LeftMouseUp && addressed) {
        if (s.pendingDrag && addressesItem && *s.pendingDrag == target->window) {
            const quint32 window = target->window;
            const QString owner = s.ownerName(*target);
            const double fromX = s.slot(*target).x;
            const bool foreign = target->app >= 0;
            s.pendingDrag.reset();
            // The event's own x is the drop position, without the grab offset that userDrag keeps
            // and without the clamping applied to the pointer.
            const bool moved = dropItem(scope, window, event.location.x());
            const RowItem* after = s.row.find(window);
            logDrag(s, window, owner, fromX, event.location.x(), after ? after->x : fromX, moved, false);
            if (foreign) deliverToMonitors(scope, event.type, event.flags, s.pointer);
        }
        return;
    }
    if (isDown(event.type)) {
        mouseDown(scope, s.pointer, event.button, event.flags, true);
    } else if (isUp(event.type)) {
        mouseUp(scope, s.pointer, event.button, event.flags);
    } else if (event.type == EventType::MouseMoved && !s.briselActive) {
        // Like a real move it goes to the active application, so the monitors see it.
        deliverToMonitors(scope, event.type, event.flags, s.pointer);
    }
    // Posted drag events only move the pointer.
}

// Moves the pointer silently: unlike userMove, no mouse-moved event goes to the monitors.
void DesktopModel::warpPointer(QPointF global) {
    ModelScope scope(*this);
    scope.state.pointer = scope.state.clampToDisplays(global);
}

// ---------------------------------------------------------------- monitors

std::uint64_t DesktopModel::addMonitor(std::uint64_t mask, std::function<void(const Event&)> handler) {
    ModelScope scope(*this);
    // Tokens come from a counter that goes up with each call and are not handed out again on
    // removal, so an old token cannot remove a newer monitor.
    const std::uint64_t token = scope.state.nextToken++;
    scope.state.monitors[token] = {mask, std::move(handler)};
    return token;
}

void DesktopModel::removeMonitor(std::uint64_t token) {
    ModelScope scope(*this);
    scope.releaseEntry(scope.state.monitors, token);
}

}  // namespace platform::desktop
