#include "panel/BriselBar.h"

#include "base/Localization.h"
#include "panel/CanonicalText.h"

#include <QStringList>

#include <utility>
#include <vector>

using namespace CanonicalText;

// "Item-0" counts as no name at all, so it is not shown as a label and does not make an "n:" key.
static bool isNamedWindow(const QString& name) {
    return !name.isEmpty() && !equals(name, QStringLiteral("Item-0"));
}

std::optional<QString> BriselBar::moduleLabel(const QString& name) {
    if (equals(name, QStringLiteral("WiFi"))) return L(QStringLiteral("sysitem.wifi"));
    if (equals(name, QStringLiteral("Bluetooth"))) return QStringLiteral("Bluetooth");
    if (equals(name, QStringLiteral("NowPlaying"))) return L(QStringLiteral("sysitem.nowplaying"));
    return std::nullopt;
}

std::optional<QString> BriselBar::friendlyName(const QString& bundle) {
    if (equals(bundle, QStringLiteral("com.apple.TextInputMenuAgent")))
        return L(QStringLiteral("sysitem.inputmenu"));
    return std::nullopt;
}

// The comma needs its space: "Wi-Fi, connected, 3 bars" gives "Wi-Fi", while "A,B" stays whole.
QString BriselBar::clean(const QString& text) {
    const qsizetype at = text.indexOf(QStringLiteral(", "));
    return at < 0 ? text : text.left(at);
}

QString BriselBar::cleanAppName(const QString& name) {
    if (equals(name, QStringLiteral("Google Chrome"))) return QStringLiteral("Chrome");
    if (equals(name, QStringLiteral("Microsoft Edge"))) return QStringLiteral("Edge");
    static const QStringList suffixes = {QStringLiteral(" Helper"), QStringLiteral("Helper"),
                                         QStringLiteral(" Agent"), QStringLiteral("Agent"),
                                         QStringLiteral(" (GPU)")};
    QString result = name;
    // Only the first matching suffix is cut, and the test reads the untouched `name`. "Foo Helper
    // (GPU)" therefore becomes "Foo Helper", not "Foo".
    for (const QString& suffix : suffixes) {
        if (hasSuffix(name, suffix)) {
            // The suffixes are plain ASCII, which no other sequence is canonically equivalent to, so a
            // canonical match means the name ends in exactly these code units.
            result.chop(suffix.size());
            break;
        }
    }
    result = trimmingSpaces(result);
    // A name that is nothing but a suffix, such as "Helper", would end up empty; it is kept as it
    // was.
    return result.isEmpty() ? name : result;
}

std::optional<QString> BriselBar::appNameLabel(const std::optional<ResolvedItem>& resolved) {
    if (!resolved || !resolved->appName || resolved->appName->isEmpty()) return std::nullopt;
    const QString& name = *resolved->appName;
    // With no name returned here, `label` goes on to the item's title instead of labelling it
    // after the control centre.
    if (equals(name, QStringLiteral("Kontrollzentrum")) || equals(name, QStringLiteral("Control Center")))
        return std::nullopt;
    return cleanAppName(name);
}

QString BriselBar::label(const MenuBarItemInfo& info, const std::optional<ResolvedItem>& resolved,
                         bool isApple) {
    if (auto module = moduleLabel(info.name)) return *module;
    const std::optional<QString> title =
        resolved && resolved->title && !resolved->title->isEmpty() ? resolved->title : std::nullopt;
    // An Apple item's title wins over its bundle's friendly name and its application name. Other
    // items take the title only after both of those, so an application that writes changing text
    // into its title keeps a steady label.
    if (isApple && title) return clean(*title);
    if (resolved && resolved->bundleId) {
        if (auto friendly = friendlyName(*resolved->bundleId)) return *friendly;
    }
    if (!isApple) {
        if (auto name = appNameLabel(resolved)) return *name;
    }
    if (title) return clean(*title);
    if (isNamedWindow(info.name)) return info.name;
    return QString();
}

QString BriselBar::stableKey(const MenuBarItemInfo& info, const std::optional<ResolvedItem>& resolved,
                             const QString& label) {
    // From here on the window name is empty or "Item-0", so the second form reads like
    // "b:com.example.app#Item-0". The label enters only the third form, where a changed label also
    // means a changed key.
    if (isNamedWindow(info.name)) return QStringLiteral("n:") + info.name;
    if (resolved && resolved->bundleId && !resolved->bundleId->isEmpty())
        return QStringLiteral("b:") + *resolved->bundleId + QLatin1Char('#') + info.name;
    return QStringLiteral("o:") + info.owner + QLatin1Char('#') + label;
}

QString BriselBar::symbol(const QString& label, const std::optional<ResolvedItem>& resolved) {
    using Row = std::pair<QStringList, QString>;
    static const std::vector<Row> rows = [] {
        std::vector<Row> table = {
            {{"wlan", "wi-fi", "wifi", "airport"}, "wifi"},
            {{"bluetooth"}, "dot.radiowaves.right"},
            {{"batterie", "battery", "akku"}, "battery.100"},
            {{"spotlight", "suche", "search"}, "magnifyingglass"},
            {{"wetter", "weather"}, "cloud.sun"},
            {{"läuft", "playing", "musik", "music", "audio"}, "play.circle"},
            {{"ton", "sound", "lautstärke", "volume"}, "speaker.wave.2"},
            {{"fokus", "focus", "nicht stören", "do not disturb"}, "moon"},
            {{"uhr", "clock", "zeit", "datum", "time", "date"}, "clock"},
            {{"tastatur", "keyboard", "eingabe", "input"}, "keyboard"},
            {{"kontrollzentrum", "control center", "steuerung"}, "switch.2"},
            {{"display", "bildschirm", "helligkeit"}, "sun.max"},
            {{"vpn", "netzwerk", "network"}, "network"},
        };
        // `contains` below compares code units, so a keyword such as "läuft" must have one fixed
        // composition; this is done once, when the table is built.
        for (Row& row : table) {
            for (QString& keyword : row.first) keyword = canonical(keyword);
        }
        return table;
    }();
    const QString title = resolved && resolved->title ? *resolved->title : QString();
    const QString haystack = lowercased(label + QLatin1Char(' ') + title);
    // The first matching row wins, so the order of the rows matters: "Wi-Fi Network" gives "wifi",
    // not "network". Keywords also match inside longer words.
    for (const Row& row : rows) {
        for (const QString& keyword : row.first) {
            if (haystack.contains(keyword)) return row.second;
        }
    }
    return QStringLiteral("circle.grid.2x2");
}
