#pragma once
// What engine mode keeps in the menu bar while it restricts it: the applications (by bundle identifier)
// whose items stay visible. Pure.

#include <QString>
#include <QStringList>

#include <set>

namespace EngineAllowList {

// The running applications that own menu-bar items (`scanned`) less the ones the user hides, then this
// program itself (so the chevron stays), then the Spotlight identifiers unless the user hides Spotlight;
// no duplicates, in that order. An empty `ownBundleID` adds nothing.
QStringList keepVisible(const QStringList& scanned, const std::set<QString>& hidden,
                        const QString& ownBundleID, bool hideSpotlight,
                        const QStringList& spotlightBundleIDs);

}  // namespace EngineAllowList
