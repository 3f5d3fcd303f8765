/*
 * Builds the list in one pass over each source, with every identifier going through the same
 * duplicate check, so the first occurrence fixes its place.
 */
#include "app/EngineAllowList.h"

namespace EngineAllowList {

QStringList keepVisible(const QStringList& scanned, const std::set<QString>& hidden,
                        const QString& ownBundleID, bool hideSpotlight,
                        const QStringList& spotlightBundleIDs) {
    QStringList keep;
    const auto add = [&keep](const QString& id) {
        if (!keep.contains(id)) keep.append(id);
    };
    for (const QString& id : scanned) {
        if (!hidden.contains(id)) add(id);
    }
    // Added without consulting the hidden set, so hiding this program has no effect here.
    if (!ownBundleID.isEmpty()) add(ownBundleID);
    if (!hideSpotlight) {
        for (const QString& id : spotlightBundleIDs) add(id);
    }
    return keep;
}

}  // namespace EngineAllowList
