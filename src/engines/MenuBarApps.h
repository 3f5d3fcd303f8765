#pragma once
// The running applications that own menu-bar extras, found through accessibility; the system agents
// that the hide engine governs itself are never offered. Main thread. No state.

#include <QString>
#include <QStringList>

#include <vector>

namespace MenuBarApps {

struct Entry {
    QString bundleID;
    QString name;  // the localised name, else the bundle identifier

    const QString& id() const { return bundleID; }
    bool operator==(const Entry&) const = default;
};

// Sorted by name (localised, case-insensitive). Empty without Accessibility permission.
std::vector<Entry> scanThirdParty();
// The bundle identifiers of `scanThirdParty()`, in its order.
QStringList scanBundleIDs();

// How long one accessibility request to an application may wait.
inline constexpr float messagingTimeout = 0.25f;

}  // namespace MenuBarApps

size_t qHash(const MenuBarApps::Entry& entry, size_t salt = 0);
