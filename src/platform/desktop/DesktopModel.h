#pragma once
// The simulated desktop's model: displays with their menu bars, applications and their status items, the
// row's layout, windows, the pointer, permissions, the private framework's assertions, open menus, Brisel's
// own windows and key window, and the event log. Thread-safe: one mutex guards the state, and no callback
// of the program (button actions, monitors, menu actions, completions) is called or destroyed while it is
// held. Readers hold the lock while they read; every change goes through a ModelScope (DesktopModelScope.h),
// which runs what the change causes once the lock is released.
//
// Global coordinates: points, origin at the top left of the main display, y down. Screen coordinates:
// origin at the bottom left of the main display, y up.

#include "platform/api/Event.h"
#include "platform/api/Location.h"
#include "platform/api/Menu.h"
#include "platform/api/SyntheticEvents.h"
#include "platform/api/Value.h"
#include "platform/desktop/DesktopModelTypes.h"
#include "platform/desktop/Scenario.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPainter;

namespace platform::desktop {

struct ModelState;  // behind the mutex (DesktopModelState.h)

// Draws one menu as the desktop shows it (global coordinates), with the row at index `highlighted`
// (none when out of range) in the selection colour.
void paintMenuPanel(QPainter& painter, const OpenMenuInfo& menu, bool dark, int highlighted = -1);

class DesktopModel : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Other running instances of the program (process identifiers), and asking one to activate.
        std::function<std::vector<qint32>()> otherInstances;
        std::function<bool(qint32)> activateInstance;
        // http/https addresses in a run for a person; empty: opened nowhere.
        std::function<void(const QUrl&)> externalOpener;
        // Draws a symbol by name into an image of about `pointSize`; empty or a null image: the model's
        // own fallback glyphs.
        std::function<QImage(const QString& name, double pointSize, const QColor& color)> symbolRenderer;
        // Where other applications' positions persist; empty: not persisted.
        QString statePath;
    };

    // A time source must be installed first (items that appear late and the log use it). Items of running
    // applications exist at once; Brisel's own come from the status bar.
    DesktopModel(const Scenario& scenario, Hooks hooks);
    ~DesktopModel() override;

    const Scenario& scenario() const { return desktopScenario; }

    // ---------------------------------------------------------------- what drivers and tests use

    // --- displays and coordinates
    double mainDisplayHeight() const;
    double mainDisplayWidth() const;
    double menuBarHeight() const;
    bool displaysPlugged() const;
    void unplugDisplays();
    // Plugs the displays back: the row is laid out again and the pointer comes back onto them.
    void plugDisplays();
    // Display frames in global coordinates (empty while unplugged).
    std::vector<QRectF> displayFrames() const;
    QPointF toScreen(QPointF global) const;
    QRectF rectToScreen(const QRectF& global) const;

    // --- the bar: items in row order from left to right (items that left the row come after, with
    // onScreen false)
    std::vector<StatusItemRecord> barItems() const;
    std::optional<StatusItemRecord> barItem(quint32 window) const;
    // The status item at a global point on display.
    std::optional<StatusItemRecord> itemAt(QPointF global) const;

    // --- user input at global points (main thread); the answer says where the event went
    HitTarget userMouseDown(QPointF global, MouseButton button, std::uint64_t flags);
    HitTarget userMouseUp(QPointF global, MouseButton button, std::uint64_t flags);
    HitTarget userClick(QPointF global, MouseButton button, std::uint64_t flags);
    void userMove(QPointF global);
    // A user drag; with `command` starting in the menu bar, a command-drag of the item under `from`
    // aimed at the left edge x + (to.x − from.x), landing by the drop rule.
    void userDrag(QPointF from, QPointF to, bool command);
    // A key press; answers the key window that gets it, if any. While Brisel tracks a menu the menu
    // takes every key (none goes to a window).
    std::optional<quint32> userKey(const QString& key);

    // --- applications
    bool launch(const QString& appName);
    bool quit(const QString& appName);
    bool activateApplication(const QString& appName);
    bool isRunning(const QString& appName) const;
    // The active application's name ("Brisel" while Brisel is active).
    QString activeApplicationName() const;
    std::optional<qint32> pidOf(const QString& appName) const;
    // Whether accessibility requests to the application are answered promptly (false: they wait for the
    // messaging timeout and cannot complete).
    void setResponsive(const QString& appName, bool responsive);

    // --- permissions
    bool permissionGranted(Permission permission) const;
    void setScreenRecording(bool granted);
    void setAccessibility(bool granted);
    void setLocationAuthorization(LocationAuthorization status);
    LocationAuthorization locationAuthorization() const;

    // --- menus
    std::optional<OpenMenuInfo> openMenu() const;
    // The menu Brisel tracks (its items and submenus), if any.
    std::shared_ptr<Menu> trackedMenu() const;
    // Acts on Brisel's tracked menu if there is one, else on the open foreign menu.
    bool chooseMenuItem(const QString& title);
    bool closeMenu();
    // The row of the open menu under the pointer (-1: none), as the desktop's window follows it.
    void setMenuHighlight(int row);

    // --- Brisel's own windows and its key window
    quint32 registerOwnWindow(const OwnWindow& window);
    void updateOwnWindow(quint32 number, const OwnWindow& window);
    void removeOwnWindow(quint32 number);
    std::optional<OwnWindow> ownWindow(quint32 number) const;
    std::optional<quint32> keyWindow() const;
    // Makes a registered window key (when it can become key); answers whether it is key now.
    bool makeKeyWindow(quint32 number);
    void resignKeyWindow(quint32 number);

    // --- the pointer (global)
    QPointF pointer() const;

    // --- dumps: one JSON object each, on one line
    QByteArray dumpBar() const;
    QByteArray dumpWindows() const;
    QByteArray dumpMenu() const;
    QByteArray dumpDefaults() const;
    QByteArray dumpLog() const;
    QByteArray dumpPointer() const;

    // --- drawing, in global coordinates of the main display
    void paintBackground(QPainter& painter) const;
    void paintMenuBar(QPainter& painter) const;
    // The open menu drawn as a small popup (Brisel's tracked one, another application's or the
    // desktop's own), its highlighted row in the selection colour.
    void paintMenus(QPainter& painter) const;
    // The picture of one status item as the window server gives it (no permission check).
    QImage itemPicture(quint32 window) const;

    // --- the appearance: the scenario's at first; switching it is logged and announced
    bool isDark() const;
    void setDark(bool dark);

    // --- the event log
    std::vector<LogEntry> log() const;
    std::vector<LogEntry> log(const QString& kind) const;
    void appendLog(const QString& kind, const QJsonObject& detail);
    void clearLog();

Q_SIGNALS:
    // Something that the desktop's window shows changed (any thread; connect queued or auto).
    void changed();
    void keyWindowChanged(quint32 previous, quint32 current);  // 0: none
    void menuOpened();
    void menuClosed();
    // The appearance switched (on the thread that switched it).
    void appearanceChanged();

public:
    // ---------------------------------------------------------------- what the platform services use

    // --- Brisel's own status items (main thread, except the frame, which any thread may read)
    quint32 createOwnItem(double length);
    void removeOwnItem(quint32 window);
    double ownItemLength(quint32 window) const;
    void setOwnItemLength(quint32 window, double length);
    QString ownItemAutosaveName(quint32 window) const;
    void setOwnItemAutosaveName(quint32 window, const QString& name);
    bool ownItemVisible(quint32 window) const;
    void setOwnItemVisible(quint32 window, bool visible);
    ItemLook ownItemLook(quint32 window) const;
    // `change` runs while the model is locked: it edits the look and must not call the model.
    void updateOwnItemLook(quint32 window, const std::function<void(ItemLook&)>& change);
    QString ownItemToolTip(quint32 window) const;
    void setOwnItemToolTip(quint32 window, const QString& toolTip);
    void setOwnItemAction(quint32 window, std::function<void()> action);
    void setOwnItemSendActionOn(quint32 window, std::uint64_t mask);
    void setOwnItemMenu(quint32 window, std::shared_ptr<Menu> menu);
    std::shared_ptr<Menu> ownItemMenu(quint32 window) const;
    std::optional<QRectF> ownItemFrameInScreen(quint32 window) const;
    // Opens the attached menu under the item and tracks it until it closes, else sends the action with
    // no current event.
    void performClick(quint32 window);
    // Opens a menu over a control (global) and tracks it until it closes (PopUpMenus.h); answers
    // whether an item was chosen.
    bool popUpMenu(std::shared_ptr<Menu> menu, std::shared_ptr<MenuItem> positioning, const QRectF& control);

    // --- global event monitors: the handler is queued on the main queue at delivery
    std::uint64_t addMonitor(std::uint64_t mask, std::function<void(const Event&)> handler);
    void removeMonitor(std::uint64_t token);

    // --- the window server
    std::optional<Value> windowList(std::uint32_t options) const;
    std::optional<QImage> windowImage(std::uint32_t windowNumber) const;
    bool requestScreenRecording();

    // --- synthetic events (any thread)
    void post(const MouseEvent& event);
    void warpPointer(QPointF global);

    // --- accessibility
    struct AXItem {
        quint32 window = 0;
        qint32 appPid = 0;
        bool own = false;
        bool answersPid = true;
        std::optional<QJsonValue> title, description, help;
        QStringList actions;
        AXError actionStatus = AXError::Success;
    };
    struct AXApp {
        qint32 pid = 0;
        bool responsive = true;
        ExtrasMenuBarKind extrasMenuBar = ExtrasMenuBarKind::Normal;
        std::vector<quint32> items;  // every status item, also those an assertion hides
    };
    struct AXHit {
        bool ownWindow = false;  // else a status item
        quint32 window = 0;
        qint32 pid = 0;
        bool responsive = true;
    };
    std::optional<AXHit> accessibilityHit(QPointF global) const;
    std::optional<AXItem> accessibilityItem(quint32 window) const;
    std::optional<AXApp> accessibilityApp(qint32 pid) const;
    std::optional<OwnWindow> accessibilityOwnWindow(quint32 window) const;
    bool isResponsive(qint32 pid) const;
    // Performs an action on an item: another application's item opens its menu, Brisel's own sends its
    // button's action. Answers the item's action status.
    AXError performItemAction(quint32 window, const QString& action);
    bool requestAccessibility();

    // --- location: the prompt and its answer; observers hear every change of the status (on the main
    // queue)
    void requestLocationAuthorization();
    std::uint64_t addLocationObserver(std::function<void(LocationAuthorization)> observer);
    void removeLocationObserver(std::uint64_t token);

    // --- the private framework's assertions: while one is active the allow list hides items
    void activateAssertion(std::uint64_t id, const std::vector<qint64>& allowedSystemItems,
                           const QStringList& allowedBundleIds);
    void invalidateAssertion(std::uint64_t id);
    bool isAssertionActive(std::uint64_t id) const;

    // --- the workspace
    struct RunningApp {
        qint32 pid = 0;
        QString name;
        std::optional<QString> bundleId;
        std::optional<QString> localizedName;
        ActivationPolicy policy = ActivationPolicy::Regular;
        QString icon;
        bool brisel = false;
    };
    std::vector<RunningApp> runningApplications() const;
    std::optional<RunningApp> runningApplication(qint32 pid) const;
    bool activatePid(qint32 pid);
    bool openUrl(const QUrl& url, bool forPerson);
    bool openApplication(const QString& bundleId);
    // Brisel's own state as the application object reports it.
    void setBriselActive(bool active);
    void setBriselPolicy(ActivationPolicy policy);

private:
    friend class ModelScope;
    // Runs the loop in event-tracking mode until the tracked menu closes, then runs the chosen item's
    // action; answers whether one was chosen.
    bool trackOpenMenu();

    Scenario desktopScenario;
    Hooks hooks;
    // Read by every drawing of the program's views, so it is kept apart from the locked state.
    std::atomic<bool> dark;
    mutable std::mutex mutex;
    std::unique_ptr<ModelState> state;
    // Delayed work of the model checks this before it reaches the model.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace platform::desktop
