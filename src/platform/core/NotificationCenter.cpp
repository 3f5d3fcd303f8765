/*
 * Delivers named notifications synchronously, on the posting thread, to observers kept in
 * registration order. Adding and removing change a list under a mutex; posting copies the matching
 * shared pointers under that mutex and calls them after releasing it. The shared ownership keeps
 * an observer alive while a post uses it, and the removed flag lets that post notice a removal.
 * The default and workspace centers each have their own list and token count.
 */
#include "platform/api/NotificationCenter.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Registration {
    NotificationCenter::Token token;
    QString name;
    NotificationCenter::Observer observer;
    // Set by removeObserver, so that a post already under way skips it from then on.
    std::atomic<bool> removed{false};
};

}  // namespace

// A post calls a snapshot of the registrations outside the lock, so observers can add and remove
// observers, and post, while they run.
struct NotificationCenter::State {
    // Guards the list and the token counter; no observer is called while it is held.
    std::mutex mutex;
    std::vector<std::shared_ptr<Registration>> registrations;
    Token nextToken = 1;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter& NotificationCenter::workspaceCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() : state(std::make_unique<State>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, Observer observer) {
    auto registration = std::make_shared<Registration>();
    registration->name = name;
    registration->observer = std::move(observer);
    std::lock_guard lock(state->mutex);
    registration->token = state->nextToken++;
    state->registrations.push_back(registration);
    return registration->token;
}

// An unknown or already removed token changes nothing. A call that has already begun is not waited
// for.
void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(state->mutex);
    auto& registrations = state->registrations;
    for (auto it = registrations.begin(); it != registrations.end(); ++it) {
        if ((*it)->token == token) {
            (*it)->removed.store(true);
            registrations.erase(it);
            return;
        }
    }
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard lock(state->mutex);
        for (const auto& registration : state->registrations) {
            // An observer registered with an empty name receives every post.
            if (registration->name.isEmpty() || registration->name == name) matching.push_back(registration);
        }
    }
    if (matching.empty()) return;
    const Notification notification{name, userInfo};
    for (const auto& registration : matching) {
        if (!registration->removed.load() && registration->observer) registration->observer(notification);
    }
}

}  // namespace platform
