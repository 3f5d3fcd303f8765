#pragma once
// Replaces how a new instance of the program is started for the life of the object, and puts back what
// stood before: the test run's launcher, which starts nothing, never the real start.

#include "platform/services/ProcessLaunch.h"

#include <utility>

namespace testSupport {

class ScopedLauncher {
public:
    explicit ScopedLauncher(platform::process::Launcher launcher)
        : previous(platform::process::setLauncher(std::move(launcher))) {}
    ~ScopedLauncher() { platform::process::setLauncher(std::move(previous)); }
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    platform::process::Launcher previous;
};

}  // namespace testSupport
