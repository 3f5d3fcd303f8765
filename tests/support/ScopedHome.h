#pragma once
// Gives the run a home of its own for the life of the object (where reports, state and the registry
// go), and puts back the home that stood before: the test run's temporary home, never the user's.

#include "platform/api/Paths.h"

#include <QString>

namespace testSupport {

class ScopedHome {
public:
    explicit ScopedHome(const QString& home) : previous(platform::paths::home()) {
        platform::paths::setHome(home);
    }
    ~ScopedHome() { platform::paths::setHome(previous); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QString previous;
};

}  // namespace testSupport
