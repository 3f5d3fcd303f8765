// Accessibility: the element at a point, items' and applications' attributes, and performing actions.

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

namespace platform::desktop {

// Answers accessibility queries from the model's state and performs actions on status items. The
// hit test and the application query hand out window numbers, which the item query and the action
// then take. Each call locks the model afresh, so an item can vanish between two calls; the item
// query then answers nothing and the action InvalidUIElement. Queries copy their answers under the
// lock, while an action goes through a ModelScope because it changes the model. A negative
// application index marks an item as Brisel's own.
std::optional<DesktopModel::AXHit> DesktopModel::accessibilityHit(QPointF global) const {
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    const HitTarget target = s.hit(global);
    if (target.kind == HitTarget::Kind::OwnWindow) return AXHit{true, target.window, s.ownPid, true};
    if (target.kind == HitTarget::Kind::OwnItem || target.kind == HitTarget::Kind::ForeignItem) {
        const ItemState* item = s.item(target.window);
        // The order of the tests matters: a missing item and a negative index are ruled out before
        // the index reaches the application list. Both count as responsive.
        const bool responsive = !item || item->app < 0 || s.apps[item->app].config.responsive;
        return AXHit{false, target.window, target.pid, responsive};
    }
    return std::nullopt;
}

std::optional<DesktopModel::AXItem> DesktopModel::accessibilityItem(quint32 window) const {
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    const ItemState* item = s.item(window);
    if (!item || !s.exists(*item)) return std::nullopt;
    AXItem ax;
    ax.window = window;
    ax.appPid = s.ownerPid(*item);
    ax.own = item->app < 0;
    if (ax.own) {
        // An empty string leaves the attribute absent, so a reader can tell "no title" from a
        // title.
        if (!item->look.title.isEmpty()) ax.title = QJsonValue(item->look.title);
        if (!item->autosaveName.isEmpty()) ax.description = QJsonValue(item->autosaveName);
        if (!item->toolTip.isEmpty()) ax.help = QJsonValue(item->toolTip);
        ax.actions = {QStringLiteral("AXPress")};
        return ax;
    }
    const ItemConfig& config = s.apps[item->app].config.items[item->config];
    ax.answersPid = config.answersPid;
    ax.title = config.title;
    ax.description = config.description;
    ax.help = config.help;
    ax.actions = config.actions;
    ax.actionStatus = config.actionStatus;
    return ax;
}

std::optional<DesktopModel::AXApp> DesktopModel::accessibilityApp(qint32 pid) const {
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    AXApp app;
    app.pid = pid;
    // Stays -1 for Brisel, so the loop over the items below picks its own ones; they must carry
    // exactly -1, not just some negative number.
    int index = -1;
    if (pid != s.ownPid) {
        for (int a = 0; a < int(s.apps.size()); ++a) {
            if (s.apps[a].running && s.apps[a].pid == pid) index = a;
        }
        if (index < 0) return std::nullopt;
        app.responsive = s.apps[index].config.responsive;
        app.extrasMenuBar = s.apps[index].config.extrasMenuBar;
    }
    for (const auto& item : s.items) {
        if (item.app == index && s.exists(item)) app.items.push_back(item.window);
    }
    return app;
}

std::optional<OwnWindow> DesktopModel::accessibilityOwnWindow(quint32 window) const {
    return ownWindow(window);
}

bool DesktopModel::isResponsive(qint32 pid) const {
    std::lock_guard lock(mutex);
    for (const auto& app : state->apps) {
        if (app.running && app.pid == pid) return app.config.responsive;
    }
    // Brisel itself and unknown process identifiers count as responsive.
    return true;
}

AXError DesktopModel::performItemAction(quint32 window, const QString& action) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    const ItemState* item = s.item(window);
    if (!item || !s.exists(*item)) return AXError::InvalidUIElement;
    if (item->app < 0) {
        if (action != QLatin1String("AXPress")) return AXError::ActionUnsupported;
        sendOwnAction(scope, *item, std::nullopt);
        return AXError::Success;
    }
    const ItemConfig& config = s.apps[item->app].config.items[item->config];
    if (!config.actions.contains(action)) return AXError::ActionUnsupported;
    // "Cannot complete" usually means the application did act but answered late.
    if (config.actionStatus == AXError::Success || config.actionStatus == AXError::CannotComplete) {
        // While Brisel tracks its own menu no other menu is opened; the caller gets the configured
        // status all the same.
        if (s.tracked.open) return config.actionStatus;
        // The model holds one foreign menu at a time, so the old one is closed before the next
        // opens.
        if (s.foreign) closeForeignMenu(scope, QStringLiteral("action"));
        openForeignMenu(scope, window);
    }
    return config.actionStatus;
}

}  // namespace platform::desktop
