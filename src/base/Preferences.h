#pragma once
// The one typed store of the user's settings, on the standard defaults domain. Every read goes to the
// domain afresh (no value is kept here); every setter writes at once, then announces the change twice:
// the `changed()` signal for views, then the notification `NotificationName::briselPrefsChanged` on the
// default centre for the status-item controller and the settings window. Main thread only.

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <set>

namespace PrefKey {
inline const QString launchAtLogin = QStringLiteral("launchAtLogin");
inline const QString autoRehide = QStringLiteral("autoRehide");
inline const QString rehideInterval = QStringLiteral("rehideInterval");
inline const QString enableAlwaysHidden = QStringLiteral("enableAlwaysHidden");
inline const QString revealOnHover = QStringLiteral("revealOnHover");
inline const QString appLanguage = QStringLiteral("appLanguage");
inline const QString tileStyle = QStringLiteral("tileStyle");
inline const QString showSystemTiles = QStringLiteral("showSystemTiles");
inline const QString showWeather = QStringLiteral("showWeather");
inline const QString hiddenItems = QStringLiteral("hiddenItems");
inline const QString barPinnedItems = QStringLiteral("barPinnedItems");
inline const QString hiddenBundleIDs = QStringLiteral("hiddenBundleIDs");
inline const QString hiddenSystemItems = QStringLiteral("hiddenSystemItemIDs");
inline const QString hideSpotlight = QStringLiteral("hideSpotlight");
}  // namespace PrefKey

namespace NotificationName {
inline const QString briselPrefsChanged = QStringLiteral("de.kalvun.Brisel.prefsChanged");
}  // namespace NotificationName

// The look of the overflow panel's tiles; its raw value is the case name.
enum class TileStyle { dashboard, capsules, grid, strip };

inline constexpr std::array<TileStyle, 4> allTileStyles{TileStyle::dashboard, TileStyle::capsules,
                                                        TileStyle::grid, TileStyle::strip};

QString toString(TileStyle style);
// The fixed German title the status menu's style submenu shows; never localised.
QString title(TileStyle style);

// Raw text to enumeration value: an exact, case-sensitive match, absent for any other text.
template <class Enum>
std::optional<Enum> fromString(const QString& raw);
template <>
std::optional<TileStyle> fromString<TileStyle>(const QString& raw);

// Where an item goes. Never stored: derived from the pinned and hidden key sets.
enum class ItemPlacement {
    bar,    // stays in the menu bar, pinned beside the chevron
    panel,  // hidden, shown as a tile in the overflow panel
    off,    // hidden, shown nowhere
};

class Preferences : public QObject {
    Q_OBJECT
public:
    static Preferences& shared();

    // Registers the defaults that answer reads while nothing is stored; they are never written to disk.
    static void registerDefaults();

    bool launchAtLogin() const;
    // Stores the value, switches the login item accordingly, and only then announces the change.
    void setLaunchAtLogin(bool value);

    bool autoRehide() const;
    void setAutoRehide(bool value);

    // Seconds, at least 1 when read; the setter stores what it is given.
    qint64 rehideInterval() const;
    void setRehideInterval(qint64 value);

    bool enableAlwaysHidden() const;
    void setEnableAlwaysHidden(bool value);

    bool revealOnHover() const;
    void setRevealOnHover(bool value);

    // A language code; the empty text means the system's language.
    QString appLanguage() const;
    void setAppLanguage(const QString& value);

    TileStyle tileStyle() const;
    void setTileStyle(TileStyle value);

    bool showSystemTiles() const;
    void setShowSystemTiles(bool value);

    bool showWeather() const;
    void setShowWeather(bool value);

    // Item keys of hidden items (also the system tiles' "sys.*" keys).
    std::set<QString> hiddenItemKeys() const;
    void setHiddenItemKeys(const std::set<QString>& value);

    // Item keys pinned to the menu bar.
    std::set<QString> barPinnedKeys() const;
    void setBarPinnedKeys(const std::set<QString>& value);

    std::set<QString> hiddenBundleIDs() const;
    void setHiddenBundleIDs(const std::set<QString>& value);

    // System-item numbers hidden in engine mode.
    std::set<qint64> hiddenSystemItemIDs() const;
    void setHiddenSystemItemIDs(const std::set<qint64>& value);

    bool hideSpotlight() const;
    void setHideSpotlight(bool value);

    // Each set operation reads the set, changes it and stores it whole through its setter: one write and
    // one announcement, also when the set did not change.
    bool isItemHidden(const QString& key) const;
    void setItemHidden(const QString& key, bool hidden);
    bool isBundleHidden(const QString& bundleID) const;
    void setBundleHidden(const QString& bundleID, bool hidden);
    bool isSystemItemHidden(qint64 id) const;
    void setSystemItemHidden(qint64 id, bool hidden);
    bool isPinned(const QString& key) const;

    // `bar` when pinned, else `off` when hidden, else `panel`.
    ItemPlacement placement(const QString& key) const;
    // Writes the pinned set, then the hidden set, and announces once.
    void setPlacement(const QString& key, ItemPlacement placement);

Q_SIGNALS:
    void changed();

private:
    Preferences() = default;
    void setBool(const QString& key, bool value);
    void announceChange();
};
