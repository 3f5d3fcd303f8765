// Brisel's own status items: made by the status bar, placed by their autosave names' stored positions,
// with the button's look, action and menu.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Defaults.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

namespace platform::desktop {

// Makes, removes and edits the status items that Brisel itself shows. Queries lock the mutex and
// answer with copies, while changes hold a ModelScope, so signals and discarded callbacks wait
// until the lock is released. Items are found by window number; an unknown number gives an empty
// or zero answer, or changes nothing. Look, menu and action live in ItemState, while width,
// position and existence live in the RowItem of the same window, so a change to the latter ends in
// relayout. A new item stands at the left end until an autosave name brings a stored position.
quint32 DesktopModel::createOwnItem(double length) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    ItemState item;
    item.window = s.nextWindow++;
    item.name = QStringLiteral("Item-0");
    RowItem slot;
    slot.width = length;
    slot.position = s.row.leftEndPosition(item.window);
    const quint32 window = item.window;
    addItem(scope, std::move(item), slot);
    relayout(scope);
    return window;
}

void DesktopModel::removeOwnItem(quint32 window) {
    ModelScope scope(*this);
    const ItemState* item = scope.state.item(window);
    // An application index of 0 or more marks another application's item, which is left alone
    // here.
    if (!item || item->app >= 0) return;
    removeItem(scope, window);
    relayout(scope);
}

double DesktopModel::ownItemLength(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    return item ? state->slot(*item).width : 0;
}

void DesktopModel::setOwnItemLength(quint32 window, double length) {
    ModelScope scope(*this);
    ItemState* item = scope.state.item(window);
    if (!item || scope.state.slot(*item).width == length) return;
    scope.state.slot(*item).width = length;
    relayout(scope);
    // relayout asks for the signal only when the layout changed; a new length is reported either
    // way, and the scope still emits once.
    scope.emitChanged();
}

QString DesktopModel::ownItemAutosaveName(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    return item ? item->autosaveName : QString();
}

// With 240 stored under the name's key, the item moves to position 240. An empty name, a missing
// entry or one that is not a number sends it to the left end.
void DesktopModel::setOwnItemAutosaveName(quint32 window, const QString& name) {
    // Read before taking the lock: the defaults store is its own service.
    const std::optional<Value> stored =
        name.isEmpty() ? std::nullopt : Defaults::standard().object(preferredPositionKey(name));
    ModelScope scope(*this);
    ModelState& s = scope.state;
    ItemState* item = s.item(window);
    if (!item) return;
    item->autosaveName = name;
    item->name = name.isEmpty() ? QStringLiteral("Item-0") : name;
    const std::optional<double> position = stored ? stored->toNumber() : std::nullopt;
    s.slot(*item).position = position ? *position : s.row.leftEndPosition(window);
    relayout(scope);
}

bool DesktopModel::ownItemVisible(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    return item && state->exists(*item);
}

// The ItemState stays in the list while invisible, so look, menu and action are still there when
// the item is shown again.
void DesktopModel::setOwnItemVisible(quint32 window, bool visible) {
    ModelScope scope(*this);
    ItemState* item = scope.state.item(window);
    if (!item || scope.state.slot(*item).exists == visible) return;
    scope.state.slot(*item).exists = visible;
    relayout(scope);
}

ItemLook DesktopModel::ownItemLook(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    return item ? item->look : ItemLook{};
}

// The change runs with the model's lock held, so it may touch only the look it is given and must
// not call the model.
void DesktopModel::updateOwnItemLook(quint32 window, const std::function<void(ItemLook&)>& change) {
    ModelScope scope(*this);
    ItemState* item = scope.state.item(window);
    if (!item) return;
    change(item->look);
    scope.emitChanged();
}

QString DesktopModel::ownItemToolTip(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    return item ? item->toolTip : QString();
}

// Unlike a new look, a new tool tip emits no change.
void DesktopModel::setOwnItemToolTip(quint32 window, const QString& toolTip) {
    ModelScope scope(*this);
    if (ItemState* item = scope.state.item(window)) item->toolTip = toolTip;
}

void DesktopModel::setOwnItemAction(quint32 window, std::function<void()> action) {
    ModelScope scope(*this);
    if (ItemState* item = scope.state.item(window)) scope.replace(item->action, std::move(action));
}

void DesktopModel::setOwnItemSendActionOn(quint32 window, std::uint64_t mask) {
    ModelScope scope(*this);
    if (ItemState* item = scope.state.item(window)) item->sendMask = mask;
}

void DesktopModel::setOwnItemMenu(quint32 window, std::shared_ptr<Menu> menu) {
    ModelScope scope(*this);
    if (ItemState* item = scope.state.item(window)) scope.replace(item->menu, std::move(menu));
}

std::shared_ptr<Menu> DesktopModel::ownItemMenu(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    return item ? item->menu : nullptr;
}

std::optional<QRectF> DesktopModel::ownItemFrameInScreen(quint32 window) const {
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    const ItemState* item = s.item(window);
    if (!item || !s.slot(*item).placed || !s.exists(*item)) return std::nullopt;
    const QRectF f = s.frame(*item);
    const auto& main = s.row.display();
    const double h = main ? main->height : 0;
    // Turns the model's downward y into one that grows upward from the main display's bottom: with
    // a height of 900, an item at y 0 and 24 high gets 900 - 0 - 24 = 876.
    return QRectF(f.x(), h - f.y() - f.height(), f.width(), f.height());
}

}  // namespace platform::desktop
