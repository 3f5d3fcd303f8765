/*
 * Turns the loosely typed values of the defaults domain into typed settings and back. Getters read
 * the domain on each call and replace unusable values by a fallback or skip them, while setters
 * write first and announce afterwards, so a receiver that reads back sees the new value. Settings
 * that are sets are stored as lists; changing one entry reads the whole set, edits the copy and
 * writes it back. An item's placement is worked out from two of these sets, the pinned one taking
 * precedence.
 */
#include "base/Preferences.h"

#include "base/LaunchAtLogin.h"
#include "platform/api/Defaults.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/Value.h"

#include <algorithm>
#include <cmath>

namespace {

platform::Defaults& domain() { return platform::Defaults::standard(); }

// An absent list reads as the empty set, and duplicates in a stored list collapse into one entry.
std::set<QString> readTextSet(const QString& key) {
    const std::optional<QStringList> list = domain().stringArrayForKey(key);
    if (!list) return {};
    return std::set<QString>(list->begin(), list->end());
}

// The set iterates in sorted order, so equal sets are stored as equal lists whatever order their
// keys were added in.
void writeTextSet(const QString& key, const std::set<QString>& set) {
    platform::ValueList list;
    list.reserve(set.size());
    for (const QString& text : set) list.emplace_back(text);
    domain().set(key, platform::Value(std::move(list)));
}

// An optional sign and ASCII digits, nothing else (no blanks); absent when out of range.
std::optional<qint64> decimalInteger(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    // Catches both the empty text and a lone sign.
    if (i == text.size()) return std::nullopt;
    // The scan is needed because `toLongLong` skips surrounding blanks: " 7" would pass there but
    // is refused here, while "+7" gives 7 and "-12" gives -12.
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9') return std::nullopt;
    }
    // The text is known to be well formed by now, so a failure means overflow, as for
    // "9223372036854775808", one more than the largest value.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

// A number gives its integer value (a real is truncated); a text gives the integer it spells; anything
// else, a boolean included, is no system-item number.
std::optional<qint64> systemItemNumber(const platform::Value& element) {
    // Integers are tried before reals because a double cannot hold every integer beyond 2^53
    // exactly.
    if (const std::optional<qint64> integer = element.toInteger()) return integer;
    if (const std::optional<double> real = element.toReal()) {
        // Cuts towards zero: 5.9 becomes 5 and -2.7 becomes -2. The range check must come before
        // the cast, which is undefined for a value that does not fit. The lower bound itself,
        // -2^63, is accepted.
        const double truncated = std::trunc(*real);
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 ||
            truncated >= 9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<qint64>(truncated);
    }
    if (const std::optional<QString> text = element.toText()) return decimalInteger(*text);
    return std::nullopt;
}

}  // namespace

QString toString(TileStyle style) {
    switch (style) {
        case TileStyle::dashboard:
            return QStringLiteral("dashboard");
        case TileStyle::capsules:
            return QStringLiteral("capsules");
        case TileStyle::grid:
            return QStringLiteral("grid");
        case TileStyle::strip:
            return QStringLiteral("strip");
    }
    // Reached only by a value outside the four cases; the text returned still reads back as a
    // valid style.
    return QStringLiteral("dashboard");
}

QString title(TileStyle style) {
    switch (style) {
        case TileStyle::dashboard:
            return QStringLiteral("Dashboard (Ringe)");
        case TileStyle::capsules:
            return QStringLiteral("Kapseln");
        case TileStyle::grid:
            return QStringLiteral("Raster");
        case TileStyle::strip:
            return QStringLiteral("Leiste");
    }
    return QString();
}

template <>
std::optional<TileStyle> fromString<TileStyle>(const QString& raw) {
    // Searches by way of `toString`, so both directions share one list of names. A new style must
    // be added to `allTileStyles` as well, or its stored text would not be recognised.
    for (TileStyle style : allTileStyles) {
        if (toString(style) == raw) return style;
    }
    return std::nullopt;
}

Preferences& Preferences::shared() {
    static Preferences instance;
    return instance;
}

void Preferences::registerDefaults() {
    domain().registerDefaults({
        {PrefKey::launchAtLogin, false},
        {PrefKey::autoRehide, true},
        {PrefKey::rehideInterval, 15},
        {PrefKey::enableAlwaysHidden, false},
        {PrefKey::revealOnHover, false},
        {PrefKey::appLanguage, QString()},
        {PrefKey::tileStyle, toString(TileStyle::dashboard)},
        {PrefKey::showSystemTiles, true},
        {PrefKey::showWeather, true},
    });
}

// Must run after the write, because receivers learn that something changed but not which key, and
// have to read the settings again.
void Preferences::announceChange() {
    Q_EMIT changed();
    platform::NotificationCenter::defaultCenter().post(NotificationName::briselPrefsChanged);
}

void Preferences::setBool(const QString& key, bool value) {
    domain().set(key, value);
    announceChange();
}

bool Preferences::launchAtLogin() const { return domain().boolForKey(PrefKey::launchAtLogin); }

void Preferences::setLaunchAtLogin(bool value) {
    domain().set(PrefKey::launchAtLogin, value);
    // The login item is switched between write and announcement, which is why `setBool` does not
    // fit here: a receiver that asks `LaunchAtLogin::isEnabled` already meets the outcome of the
    // attempt.
    LaunchAtLogin::setEnabled(value);
    announceChange();
}

bool Preferences::autoRehide() const { return domain().boolForKey(PrefKey::autoRehide); }
void Preferences::setAutoRehide(bool value) { setBool(PrefKey::autoRehide, value); }

qint64 Preferences::rehideInterval() const {
    // A stored 0 or -5 reads as 1, a stored 30 as 30; the domain keeps the original number.
    return std::max<qint64>(1, domain().integerForKey(PrefKey::rehideInterval));
}

void Preferences::setRehideInterval(qint64 value) {
    domain().set(PrefKey::rehideInterval, value);
    announceChange();
}

bool Preferences::enableAlwaysHidden() const { return domain().boolForKey(PrefKey::enableAlwaysHidden); }
void Preferences::setEnableAlwaysHidden(bool value) { setBool(PrefKey::enableAlwaysHidden, value); }

bool Preferences::revealOnHover() const { return domain().boolForKey(PrefKey::revealOnHover); }
void Preferences::setRevealOnHover(bool value) { setBool(PrefKey::revealOnHover, value); }

QString Preferences::appLanguage() const {
    return domain().stringForKey(PrefKey::appLanguage).value_or(QString());
}

void Preferences::setAppLanguage(const QString& value) {
    domain().set(PrefKey::appLanguage, value);
    announceChange();
}

TileStyle Preferences::tileStyle() const {
    const QString raw = domain().stringForKey(PrefKey::tileStyle).value_or(QString());
    // An absent or unknown text falls back to the dashboard: "grid" gives the grid, but "Grid"
    // does not match and gives the dashboard.
    return fromString<TileStyle>(raw).value_or(TileStyle::dashboard);
}

void Preferences::setTileStyle(TileStyle value) {
    domain().set(PrefKey::tileStyle, toString(value));
    announceChange();
}

bool Preferences::showSystemTiles() const { return domain().boolForKey(PrefKey::showSystemTiles); }
void Preferences::setShowSystemTiles(bool value) { setBool(PrefKey::showSystemTiles, value); }

bool Preferences::showWeather() const { return domain().boolForKey(PrefKey::showWeather); }
void Preferences::setShowWeather(bool value) { setBool(PrefKey::showWeather, value); }

std::set<QString> Preferences::hiddenItemKeys() const { return readTextSet(PrefKey::hiddenItems); }

void Preferences::setHiddenItemKeys(const std::set<QString>& value) {
    writeTextSet(PrefKey::hiddenItems, value);
    announceChange();
}

std::set<QString> Preferences::barPinnedKeys() const { return readTextSet(PrefKey::barPinnedItems); }

void Preferences::setBarPinnedKeys(const std::set<QString>& value) {
    writeTextSet(PrefKey::barPinnedItems, value);
    announceChange();
}

std::set<QString> Preferences::hiddenBundleIDs() const { return readTextSet(PrefKey::hiddenBundleIDs); }

void Preferences::setHiddenBundleIDs(const std::set<QString>& value) {
    writeTextSet(PrefKey::hiddenBundleIDs, value);
    announceChange();
}

std::set<qint64> Preferences::hiddenSystemItemIDs() const {
    const std::optional<platform::ValueList> list = domain().arrayForKey(PrefKey::hiddenSystemItems);
    std::set<qint64> ids;
    if (!list) return ids;
    for (const platform::Value& element : *list) {
        // Elements that yield no number are skipped, the rest kept: the list 3, "4", 5.9, "x"
        // reads as 3, 4 and 5. Since `setSystemItemHidden` writes back what was read here, its
        // next call stores plain integers and drops the skipped elements.
        if (const std::optional<qint64> id = systemItemNumber(element)) ids.insert(*id);
    }
    return ids;
}

void Preferences::setHiddenSystemItemIDs(const std::set<qint64>& value) {
    platform::ValueList list;
    list.reserve(value.size());
    for (qint64 id : value) list.emplace_back(id);
    domain().set(PrefKey::hiddenSystemItems, platform::Value(std::move(list)));
    announceChange();
}

bool Preferences::hideSpotlight() const { return domain().boolForKey(PrefKey::hideSpotlight); }
void Preferences::setHideSpotlight(bool value) { setBool(PrefKey::hideSpotlight, value); }

bool Preferences::isItemHidden(const QString& key) const { return hiddenItemKeys().count(key) > 0; }

void Preferences::setItemHidden(const QString& key, bool hidden) {
    // The pinned set is left alone, so a key that is pinned keeps the placement `bar` even after
    // it is hidden here; `setPlacement` changes both sets together.
    std::set<QString> keys = hiddenItemKeys();
    if (hidden) {
        keys.insert(key);
    } else {
        keys.erase(key);
    }
    setHiddenItemKeys(keys);
}

bool Preferences::isBundleHidden(const QString& bundleID) const {
    return hiddenBundleIDs().count(bundleID) > 0;
}

void Preferences::setBundleHidden(const QString& bundleID, bool hidden) {
    std::set<QString> ids = hiddenBundleIDs();
    if (hidden) {
        ids.insert(bundleID);
    } else {
        ids.erase(bundleID);
    }
    setHiddenBundleIDs(ids);
}

bool Preferences::isSystemItemHidden(qint64 id) const { return hiddenSystemItemIDs().count(id) > 0; }

void Preferences::setSystemItemHidden(qint64 id, bool hidden) {
    std::set<qint64> ids = hiddenSystemItemIDs();
    if (hidden) {
        ids.insert(id);
    } else {
        ids.erase(id);
    }
    setHiddenSystemItemIDs(ids);
}

bool Preferences::isPinned(const QString& key) const { return barPinnedKeys().count(key) > 0; }

ItemPlacement Preferences::placement(const QString& key) const {
    // Pinned is asked first, so a key found in both sets counts as `bar`. A key in neither set,
    // such as one never seen before, lands in the panel.
    if (isPinned(key)) return ItemPlacement::bar;
    if (isItemHidden(key)) return ItemPlacement::off;
    return ItemPlacement::panel;
}

void Preferences::setPlacement(const QString& key, ItemPlacement placement) {
    std::set<QString> hidden = hiddenItemKeys();
    std::set<QString> pinned = barPinnedKeys();
    // Each case leaves the key in at most one of the sets. Moving a hidden key to `bar` adds it to
    // the pinned set and erases it from the hidden one; moving it on to `panel` removes it from
    // both. Inserting a present key or erasing an absent one changes nothing.
    switch (placement) {
        case ItemPlacement::bar:
            pinned.insert(key);
            hidden.erase(key);
            break;
        case ItemPlacement::panel:
            pinned.erase(key);
            hidden.erase(key);
            break;
        case ItemPlacement::off:
            pinned.erase(key);
            hidden.insert(key);
            break;
    }
    // Straight into the domain, not through the setters, so that the change is announced once.
    writeTextSet(PrefKey::barPinnedItems, pinned);
    writeTextSet(PrefKey::hiddenItems, hidden);
    // Comes after both writes, so that no receiver sees the key moved in one set and not yet in
    // the other.
    announceChange();
}
