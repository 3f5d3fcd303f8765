#pragma once
// Other applications' item positions, kept between runs in "desktop-state.json" and keyed by scenario,
// so that a restart on the same scenario keeps the user's arrangement.

#include <QString>

#include <map>

namespace platform::desktop {

std::map<QString, double> readStoredPositions(const QString& path, const QString& scenario);
// Replaces the scenario's entry, keeping the other scenarios'; written atomically (a link at `path` is
// replaced, not followed). Answers success; a failure is logged.
bool writeStoredPositions(const QString& path, const QString& scenario,
                          const std::map<QString, double>& positions);

}  // namespace platform::desktop
