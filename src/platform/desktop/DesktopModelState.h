#pragma once
// The model's state behind its mutex and the changes its source files share (not for other users).
// Queries are members of the state; changes take the scope that holds the lock and collects their
// effects (DesktopModelScope.h).

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/StatusItemRow.h"

#include <QHash>
#include <QSet>

#include <map>
#include <set>

namespace platform::desktop {

class ModelScope;

inline const QString kBriselBundle = QStringLiteral("de.kalvun.Brisel");
// The defaults key under which a named item's preferred position is kept.
QString preferredPositionKey(const QString& name);

// A status item's owner, look and behaviour; where it stands is kept by the row under the same window.
struct ItemState {
    quint32 window = 0;
    int app = -1;     // index into the applications; -1: Brisel's own item
    int config = -1;  // index of the scenario item within its application
    QString name;
    std::optional<int> systemItem;
    ItemLook look;
    // Brisel's own items.
    QString autosaveName;
    QString toolTip;
    std::function<void()> action;
    std::uint64_t sendMask = eventMask(EventType::LeftMouseUp);
    std::shared_ptr<Menu> menu;
};

struct AppRecord {
    ApplicationConfig config;
    qint32 pid = 0;
    bool running = false;
    quint64 generation = 0;  // bumped by every launch and quit
};

struct SceneWindow {
    WindowConfig config;
    quint32 number = 0;
};

struct OwnWindowRecord {
    quint32 number = 0;
    OwnWindow window;
    qint64 order = 0;
};

struct Monitor {
    std::uint64_t mask = 0;
    std::function<void(const Event&)> handler;
};

// Brisel's menu being tracked: under one of its status items, or popped up over a control.
struct TrackedMenu {
    std::shared_ptr<Menu> menu;
    quint32 itemWindow = 0;
    bool open = false;
    std::shared_ptr<MenuItem> chosen;
    std::optional<QRectF> control;  // a pop-up's control (global)
    std::shared_ptr<MenuItem> positioning;
    int highlighted = -1;
};

// Another application's menu under one of its items, or the desktop's own menu (app -1, item 0) where
// the desktop was right-clicked.
struct ForeignMenu {
    quint32 itemWindow = 0;
    int app = -1;
    QStringList titles;
    QString checked;  // the title shown with a check mark
    QPointF at;       // where the desktop's own menu opened
    int highlighted = -1;
};

struct Assertion {
    std::uint64_t id = 0;
    std::set<qint64> allowedSystemItems;
    QSet<QString> allowedBundleIds;
};

struct ModelState {
    std::vector<DisplayConfig> displays;
    StatusItemRow row;  // where every status item stands
    std::vector<AppRecord> apps;
    std::vector<ItemState> items;  // creation order
    std::vector<SceneWindow> windows;
    std::vector<OwnWindowRecord> ownWindows;
    QPointF pointer;

    bool screenRecording = true;
    bool accessibility = true;
    LocationAuthorization location = LocationAuthorization::AuthorizedAlways;

    qint32 ownPid = 0;
    ActivationPolicy briselPolicy = ActivationPolicy::Accessory;
    bool briselActive = false;
    qint32 activePid = 0;  // another application's, 0: none
    std::optional<quint32> keyWindow;

    std::optional<quint32> pendingDrag;
    std::optional<quint32> pressedOwnItem;

    TrackedMenu tracked;
    std::optional<ForeignMenu> foreign;

    std::map<std::uint64_t, Monitor> monitors;
    std::map<std::uint64_t, std::function<void(LocationAuthorization)>> locationObservers;
    std::vector<Assertion> assertions;  // activation order; the last governs
    std::vector<LogEntry> log;

    // The scenario's windows as list entries, made again after a launch or quit (process identifiers).
    std::vector<Value> sceneEntries;
    bool sceneEntriesValid = false;

    // Other applications' positions by "<application>#<item index>", persisted between runs.
    std::map<QString, double> storedPositions;

    quint32 nextWindow = 100;
    qint32 nextPid = 401;
    qint64 nextOrder = 1;
    std::uint64_t nextToken = 1;

    // ---- queries (DesktopModelRow.cpp)
    ItemState* item(quint32 window) { return findWindow(items, window); }
    const ItemState* item(quint32 window) const { return findWindow(items, window); }
    RowItem& slot(const ItemState& item);
    const RowItem& slot(const ItemState& item) const;
    QString ownerName(const ItemState& item) const;
    qint32 ownerPid(const ItemState& item) const;
    std::optional<QString> bundleOf(const ItemState& item) const;
    bool exists(const ItemState& item) const { return slot(item).exists; }  // its window exists
    bool hiddenByAssertion(const ItemState& item) const;
    bool onDisplay(const ItemState& item) const { return row.onDisplay(slot(item)); }
    QRectF frame(const ItemState& item) const { return row.frame(slot(item)); }  // global
    StatusItemRecord record(const ItemState& item) const;
    // ---- (DesktopModel.cpp)
    QPointF clampToDisplays(QPointF point) const;
    QPointF toScreen(QPointF global) const;
    void appendLog(const QString& kind, const QJsonObject& detail);
    // ---- (DesktopModelEvents.cpp, DesktopModelMenus.cpp)
    HitTarget hit(QPointF global) const;
    // Whether a global point is in the strip of the main display's menu bar (by its height alone).
    bool inMenuBar(QPointF global) const;
    std::optional<OpenMenuInfo> menuInfo() const;
    // The name of the open foreign menu's owner ("Desktop" for the desktop's own).
    QString foreignOwner() const;
};

// ---- the row (DesktopModelRow.cpp)
// Lays the row out again after items came, went, changed length or were hidden.
void relayout(ModelScope& scope);
// Makes an item with its place in the row, and removes both (and a pending drag or menu of it).
void addItem(ModelScope& scope, ItemState item, RowItem slot);
void removeItem(ModelScope& scope, quint32 window);
// Makes the items of an application that has just started; those that appear late come after their
// delay, unless the application quit or started again meanwhile or the model is gone.
void startItems(ModelScope& scope, int app);
// The drop rule; answers whether the item moved.
bool dropItem(ModelScope& scope, quint32 window, double toX);

// ---- applications (DesktopModelApps.cpp)
void quitApplication(ModelScope& scope, int app);

// ---- the key window (DesktopModelOwnWindows.cpp)
void setKeyWindow(ModelScope& scope, std::optional<quint32> key);

// ---- events and menus (DesktopModelEvents.cpp, DesktopModelMenus.cpp)
void deliverToMonitors(ModelScope& scope, EventType type, std::uint64_t flags, QPointF global);
void sendOwnAction(ModelScope& scope, const ItemState& item, std::optional<Event> event);
HitTarget mouseDown(ModelScope& scope, QPointF global, MouseButton button, std::uint64_t flags, bool posted);
HitTarget mouseUp(ModelScope& scope, QPointF global, MouseButton button, std::uint64_t flags);
void openForeignMenu(ModelScope& scope, quint32 window);
// The desktop's own menu, which switches the appearance, with its top left corner at a global point.
void openDesktopMenu(ModelScope& scope, QPointF at);
void closeForeignMenu(ModelScope& scope, const QString& reason);
// A key while Brisel tracks a menu goes to it: Up and Down move the highlight, Return and Space choose
// the highlighted row, Escape closes it. Answers false when no menu is tracked.
bool menuKey(ModelScope& scope, const QString& key);

}  // namespace platform::desktop
