/*
 * Turns the menu bar items found on the system into labelled items and sorts them into the panel's
 * groups. makeGroups() sends each entry through makeItem(), which drops unwanted ones and builds
 * label, key and picture for the rest, and group() then splits the result into apps and Apple
 * items. Labels are remembered by key, so an item that yields no label this time can still show an
 * earlier one.
 */
#include "panel/BriselBar.h"

#include "base/Localization.h"
#include "base/PermissionManager.h"
#include "engines/AXResolver.h"
#include "engines/ItemCapture.h"
#include "panel/CanonicalText.h"

#include <QStringList>

using namespace CanonicalText;

const QString BriselBar::appsGroupTitle = QStringLiteral("Apps");

// Matches substrings with case taken into account, so both the text and the keywords have to be in
// lower case already.
static bool containsAny(const QString& lowered, const QStringList& keywords) {
    for (const QString& keyword : keywords) {
        if (lowered.contains(keyword)) return true;
    }
    return false;
}

std::optional<BarItem> BriselBar::makeItem(const MenuBarItemInfo& from) {
    static const QStringList recordingWords = {QStringLiteral("bildschirmaufnahme"),
                                               QStringLiteral("screen recording"),
                                               QStringLiteral("recording")};
    static const QStringList batteryWords = {QStringLiteral("batterie"), QStringLiteral("battery"),
                                             QStringLiteral("akku")};
    static const QStringList weatherWords = {QStringLiteral("wetter"), QStringLiteral("weather")};

    // These tests need only the entry's own name and owner, so they run before the accessibility
    // lookup and spare it for the items they drop.
    if (equals(from.owner, QStringLiteral("Brisel")) || hasPrefix(from.name, QStringLiteral("Brisel.")))
        return std::nullopt;
    if (hasPrefix(from.name, QStringLiteral("com.bjango.istatmenus."))) return std::nullopt;
    if (equals(from.name, QStringLiteral("Clock")) || equals(from.name, QStringLiteral("BentoBox-0")))
        return std::nullopt;

    // The lookup goes by the item's centre point and may find nothing; everything below has to
    // cope with an empty result.
    const std::optional<ResolvedItem> resolved = AXResolver::resolve(from.centerX(), from.centerY());
    const std::optional<QString> bundleId = resolved ? resolved->bundleId : std::nullopt;
    if (bundleId && equals(*bundleId, QStringLiteral("de.kalvun.Brisel"))) return std::nullopt;
    if (resolved && resolved->title && containsAny(lowercased(*resolved->title), recordingWords))
        return std::nullopt;

    const bool isApple = from.isSystem() || (bundleId && hasPrefix(*bundleId, QStringLiteral("com.apple.")));
    QString itemLabel = label(from, resolved, isApple);
    // The key is built from the fresh label, before any fallback. It has to exist first because
    // the cached label is looked up by it.
    const QString key = stableKey(from, resolved, itemLabel);
    if (!itemLabel.isEmpty()) {
        cacheLabel(key, itemLabel);
    } else if (auto cached = cachedLabel(key)) {
        itemLabel = *cached;
    } else {
        // Last resort, and not written to the cache, so a later real label is not held back by it.
        // An item with no text even here is dropped.
        itemLabel = appNameLabel(resolved).value_or(QString());
    }
    if (itemLabel.isEmpty()) return std::nullopt;

    // Applies to Apple items only: another application's item labelled "Battery" stays in the
    // panel.
    if (isApple) {
        const QString lowered = lowercased(itemLabel);
        if (containsAny(lowered, batteryWords) || containsAny(lowered, weatherWords)) return std::nullopt;
    }

    BarItem item;
    item.info = from;
    item.image = icon(from, resolved, isApple);
    if (isApple) item.symbolName = symbol(itemLabel, resolved);
    // Moved only here, after symbol() has read the label.
    item.label = std::move(itemLabel);
    item.isApple = isApple;
    item.key = key;
    return item;
}

std::vector<BarGroup> BriselBar::makeGroups(const std::vector<MenuBarItemInfo>& from) {
    std::vector<BarItem> items;
    items.reserve(from.size());
    for (const MenuBarItemInfo& info : from) {
        if (auto item = makeItem(info)) items.push_back(std::move(*item));
    }
    return group(items);
}

// Apps come before Apple items whatever the input order, and inside a group the input order is
// kept. A group without items is left out, so an empty input gives no groups.
std::vector<BarGroup> BriselBar::group(const std::vector<BarItem>& items) {
    BarGroup apps{appsGroupTitle, {}};
    BarGroup apple{L(QStringLiteral("bar.apple")), {}};
    for (const BarItem& item : items) (item.isApple ? apple : apps).items.push_back(item);
    std::vector<BarGroup> groups;
    if (!apps.items.empty()) groups.push_back(std::move(apps));
    if (!apple.items.empty()) groups.push_back(std::move(apple));
    return groups;
}

std::optional<QImage> BriselBar::icon(const MenuBarItemInfo& info,
                                      const std::optional<ResolvedItem>& resolved, bool isApple) {
    (void)resolved;
    (void)isApple;
    // Without the screen recording permission the item goes on without a picture; it is not
    // dropped.
    if (!PermissionManager::hasScreenRecording()) return std::nullopt;
    return ItemCapture::image(info.id);
}
