/*
 * The constructor locks the model's mutex, the methods gather signals and callbacks as effects,
 * and the destructor unlocks and then runs them.
 */
#include "platform/desktop/DesktopModelScope.h"

#include "platform/api/Time.h"
#include "platform/desktop/DesktopModelState.h"

namespace platform::desktop {

ModelScope::ModelScope(DesktopModel& model) : model(model), state(*model.state), lock(model.mutex) {}

ModelScope::~ModelScope() {
    lock.unlock();
    // An effect may make a scope of its own (a chosen menu item, a click that opens a menu).
    for (auto& effect : effects) effect();
    // Destroys what the blocks captured while the lock is free, before `changed` goes out.
    effects.clear();
    if (changed) Q_EMIT model.changed();
    released.clear();
}

void ModelScope::emitKeyWindowChanged(quint32 previous, quint32 current) {
    // Capturing `this` works because effects run inside the destructor, while the scope's members
    // still exist.
    effects.push_back([this, previous, current] { Q_EMIT model.keyWindowChanged(previous, current); });
}

void ModelScope::emitMenuOpened() {
    effects.push_back([this] { Q_EMIT model.menuOpened(); });
}

void ModelScope::emitMenuClosed() {
    effects.push_back([this] { Q_EMIT model.menuClosed(); });
}

void ModelScope::later(std::function<void()> block) { effects.push_back(std::move(block)); }

void ModelScope::onMain(std::function<void()> block) {
    if (timeSource().isMainThread()) {
        effects.push_back(std::move(block));
    } else {
        queued(std::move(block));
    }
}

void ModelScope::queued(std::function<void()> block) {
    // `mutable` lets the stored block be moved into the queue, which suits an effect that runs
    // once.
    effects.push_back([block = std::move(block)]() mutable { mainQueue::async(std::move(block)); });
}

}  // namespace platform::desktop
