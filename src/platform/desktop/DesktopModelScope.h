#pragma once
// One change of the desktop's model: takes the model's lock for as long as it lives and collects what
// must happen once the lock is released: the model's signals, the program's callbacks, notifications
// and blocks for the main queue. On leaving the scope the lock is released first, then the effects
// run in the order they were collected, then `changed` is emitted (once, however often it was asked
// for), and last the values handed to `release` are destroyed.
//
// Nothing of the program runs while the lock is held, so the lock never has to be taken twice by one
// thread: code that holds a scope passes it on and never makes a second one.

#include "platform/desktop/DesktopModel.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::desktop {

class ModelScope {
public:
    explicit ModelScope(DesktopModel& model);
    ~ModelScope();
    ModelScope(const ModelScope&) = delete;
    ModelScope& operator=(const ModelScope&) = delete;

    DesktopModel& model;
    ModelState& state;
    const DesktopModel::Hooks& hooks() const { return model.hooks; }
    // Delayed work checks this before it reaches the model.
    std::weak_ptr<int> lifetime() const { return model.lifetime; }

    void emitChanged() { changed = true; }
    void emitKeyWindowChanged(quint32 previous, quint32 current);
    void emitMenuOpened();
    void emitMenuClosed();
    // Runs on this thread once the lock is released.
    void later(std::function<void()> block);
    // Runs on the main thread: right after the lock on it, else queued on the main queue.
    void onMain(std::function<void()> block);
    // Queued on the main queue once the lock is released.
    void queued(std::function<void()> block);
    // Keeps a value that leaves the state (a callback, a menu, a removed item) until the lock is
    // released: what it owns may call the model when it is destroyed.
    template <class T>
    void release(T value) {
        released.push_back(std::make_shared<T>(std::move(value)));
    }
    // Puts `value` where `slot` is, releasing what was there.
    template <class T>
    void replace(T& slot, T value) {
        std::swap(slot, value);
        release(std::move(value));
    }
    // Takes the entry of `key` out of a map, releasing its value.
    template <class Map, class Key>
    void releaseEntry(Map& map, const Key& key) {
        const auto found = map.find(key);
        if (found == map.end()) return;
        release(std::move(found->second));
        map.erase(found);
    }

private:
    std::unique_lock<std::mutex> lock;
    std::vector<std::function<void()>> effects;
    std::vector<std::shared_ptr<void>> released;
    bool changed = false;
};

}  // namespace platform::desktop
