/*
 * Observes the default notification center from construction to destruction, counting posts and
 * calling an optional hook at each.
 */
#pragma once
// Counts the preferences-changed notifications posted while it lives.

#include "base/Preferences.h"
#include "platform/api/NotificationCenter.h"

#include <functional>

namespace testSupport {

class PrefsChangedRecorder {
public:
    explicit PrefsChangedRecorder(std::function<void()> onPost = {}) : onPost(std::move(onPost)) {
        token = platform::NotificationCenter::defaultCenter().addObserver(
            NotificationName::briselPrefsChanged, [this](const platform::Notification&) {
                // Counted before the hook runs, so a hook that reads count() at the first post
                // sees 1.
                ++posts;
                // The constructor's parameter, already moved from, hides the member of the same
                // name, hence `this->`.
                if (this->onPost) this->onPost();
            });
    }
    ~PrefsChangedRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(token); }
    // The observer holds `this`, so a copy would share the token but never count.
    PrefsChangedRecorder(const PrefsChangedRecorder&) = delete;
    PrefsChangedRecorder& operator=(const PrefsChangedRecorder&) = delete;
    int count() const { return posts; }

private:
    platform::NotificationCenter::Token token;
    int posts = 0;
    std::function<void()> onPost;
};

}  // namespace testSupport
