#pragma once
// The model's state behind its mutex, shared by the model's source files (not for other users).

#include "platform/desktop/DesktopModel.h"

#include <QHash>

#include <map>
#include <set>

namespace platform::desktop {

struct ItemRecord {
    quint32 window = 0;
    int app = -1;     // index into the applications; -1: Brisel's own item
    int config = -1;  // index of the scenario item within its application
    QString name;
    double width = 22;
    bool fixed = false;
    std::optional<int> systemItem;
    double position = 0;
    qint64 order = 0;  // creation sequence
    ItemLook look;
    // Brisel's own items.
    QString autosaveName;
    QString toolTip;
    bool visible = true;
    std::function<void()> action;
    std::uint64_t sendMask = eventMask(EventType::LeftMouseUp);
    std::shared_ptr<Menu> menu;
    // Layout.
    bool inRow = false;
    double x = 0;
    bool placed = false;
    QRectF lastFrame;  // kept while no display is plugged
    // Where the item stood just before its last move, and the item then directly left of it.
    bool hasPreviousSlot = false;
    double previousLeft = 0;
    std::optional<quint32> previousLeftNeighbour;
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

struct TrackedMenu {
    std::shared_ptr<Menu> menu;
    quint32 itemWindow = 0;
    bool open = false;
    std::shared_ptr<MenuItem> chosen;
};

struct ForeignMenu {
    quint32 itemWindow = 0;
    int app = -1;
    QStringList titles;
};

struct Assertion {
    std::uint64_t id = 0;
    std::set<qint64> allowedSystemItems;
    QSet<QString> allowedBundleIds;
};

struct DesktopModel::State {
    std::vector<DisplayConfig> displays;
    bool plugged = true;
    std::vector<AppRecord> apps;
    std::vector<ItemRecord> items;  // creation order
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
};

// Work collected under the lock and done after it is released.
class Effects {
public:
    void add(std::function<void()> block) { blocks.push_back(std::move(block)); }
    // Runs now on the main thread, else on the main queue.
    void addOnMain(std::function<void()> block);
    void run();
    ~Effects() { run(); }

private:
    std::vector<std::function<void()>> blocks;
};

struct ModelInternals {
    using State = DesktopModel::State;
    static constexpr double kStatusLayer = 25;
    static constexpr double kDefaultAXTimeout = 6;

    static ItemRecord* item(State& s, quint32 window);
    static const ItemRecord* item(const State& s, quint32 window);
    static const DisplayConfig* mainDisplay(const State& s);
    static double displayWidth(const State& s);
    static double barHeight(const State& s);
    static QString ownerName(const State& s, const ItemRecord& item);
    static qint32 ownerPid(const State& s, const ItemRecord& item);
    static std::optional<QString> bundleOf(const State& s, const ItemRecord& item);
    static bool exists(const State& s, const ItemRecord& item);  // its window exists
    static bool hiddenByAssertion(const State& s, const ItemRecord& item);
    static bool onDisplay(const State& s, const ItemRecord& item);
    static QRectF frame(const State& s, const ItemRecord& item);  // global
    static QPointF clampToDisplays(const State& s, QPointF point);
    static QPointF toScreen(const State& s, QPointF global);
    static StatusItemRecord record(const State& s, const ItemRecord& item);

    // Lays the row out again; `changed` is emitted when anything moved.
    static void relayout(DesktopModel& model, State& s, Effects& effects);
    static double movableRowRight(const State& s);
    static double leftEndPosition(const State& s, quint32 except);
    static void createForeignItem(DesktopModel& model, State& s, int app, int config, Effects& effects);
    // Makes the items of an application that has just started; those that appear late come after their
    // delay, unless the application quit or started again meanwhile or the model is gone.
    static void startItems(DesktopModel& model, State& s, int app, Effects& effects);
    // The drop rule; answers whether the item moved.
    static bool drop(DesktopModel& model, State& s, quint32 window, double toX, Effects& effects);
    static void persistPositions(DesktopModel& model, State& s, Effects& effects);

    static void appendLog(State& s, const QString& kind, const QJsonObject& detail);
    static void loseKey(DesktopModel& model, State& s, Effects& effects);
    static void setKey(DesktopModel& model, State& s, std::optional<quint32> key, Effects& effects);
    static void closeForeignMenu(DesktopModel& model, State& s, Effects& effects, const QString& reason);
    static void openForeignMenu(DesktopModel& model, State& s, quint32 window, Effects& effects);
    static void deliverToMonitors(State& s, EventType type, std::uint64_t flags, QPointF global,
                                  Effects& effects);
    static void sendOwnAction(State& s, const ItemRecord& item, std::optional<Event> event, Effects& effects);

    static HitTarget hit(const State& s, QPointF global);
    static HitTarget mouseDown(DesktopModel& model, State& s, QPointF global, MouseButton button,
                               std::uint64_t flags, bool posted, Effects& effects);
    static HitTarget mouseUp(DesktopModel& model, State& s, QPointF global, MouseButton button,
                             std::uint64_t flags, bool posted, Effects& effects);
    static void quitApp(DesktopModel& model, State& s, int app, Effects& effects);
    static std::optional<OpenMenuInfo> menuInfo(const State& s);
};

}  // namespace platform::desktop
