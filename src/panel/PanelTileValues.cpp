// The values every look of a tile reads, derived from its content, and the look a style draws.

#include "panel/CanonicalText.h"
#include "panel/PanelTileView.h"
#include "platform/api/Format.h"
#include "platform/ui/Colors.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

using platform::ui::SystemColor;

namespace {

struct LabelParts {
    QString title;
    std::optional<QString> subtitle;
};

// The label split at its first comma that follows a non-empty piece, empty pieces left out: ",x" is one
// piece "x", "a,,b" is "a" and ",b", "Foo," is just "Foo".
LabelParts splitLabel(const QString& label) {
    qsizetype start = 0;
    while (start < label.size() && label.at(start) == u',') ++start;
    // An empty label, or one made of commas only, is returned unchanged as the title.
    if (start == label.size()) return {label, std::nullopt};
    const qsizetype comma = label.indexOf(u',', start);
    if (comma < 0) return {CanonicalText::trimmingSpaces(label.mid(start)), std::nullopt};
    const QString first = CanonicalText::trimmingSpaces(label.mid(start, comma - start));
    // Only the first comma splits; later ones stay in the subtitle. "WLAN, Heim, 5 GHz" becomes
    // "WLAN" and "Heim, 5 GHz".
    const QString rest = label.mid(comma + 1);
    if (rest.isEmpty()) return {first, std::nullopt};
    return {first, CanonicalText::trimmingSpaces(rest)};
}

// Decides between the value glyph and a plain icon: 36 by 20 has a ratio of 1.8 and is wide, 24 by
// 20 is not. Null images and zero heights are sorted out before the division.
bool isWide(const std::optional<QImage>& image) {
    if (!image || image->isNull()) return false;
    const QSizeF size = image->deviceIndependentSize();
    return size.height() > 0 && size.width() / size.height() > 1.7;
}

// Keeps the percent sign even beside the dash, unlike `percentLine`: 42.4 gives "42 %", NaN gives
// "– %".
QString percentText(double value) {
    const auto whole = wholePercent(value);
    return (whole ? QString::number(*whole) : QStringLiteral("–")) + QStringLiteral(" %");
}

}  // namespace

std::optional<qint64> wholePercent(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::round(value);  // halves away from zero
    // 2^63 is the first double beyond the range of a 64-bit integer.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return std::nullopt;
    return static_cast<qint64>(rounded);
}

// Picks the colour from keywords found anywhere in the label. The rows are tried from top to
// bottom and the first hit wins, so "Akku Sound" is green, not pink. A label without any keyword
// gets blue.
QColor tileAccent(const QString& label) {
    struct Row {
        std::initializer_list<const char*> keywords;
        std::function<QColor()> color;
    };
    // The keywords must be written in lower case, because they are compared with the lower-cased
    // label. The colours are functions, not values: the table is built once, and a stored system
    // colour would stay as it was at that moment.
    static const Row rows[] = {
        {{"wlan", "wi-fi", "wifi", "airport", "airdrop"},
         [] { return platform::ui::systemColor(SystemColor::blue); }},
        {{"bluetooth"}, [] { return platform::ui::systemColor(SystemColor::blue); }},
        {{"batterie", "battery", "akku"}, [] { return platform::ui::systemColor(SystemColor::green); }},
        {{"wetter", "weather"}, [] { return platform::ui::rgb(0.39, 0.82, 0.94); }},
        {{"fokus", "focus", "nicht stören"}, [] { return platform::ui::systemColor(SystemColor::indigo); }},
        {{"ton", "sound", "lautstärke", "volume", "audio", "musik", "music", "läuft"},
         [] { return platform::ui::systemColor(SystemColor::pink); }},
        {{"spotlight", "suche", "search"}, [] { return platform::ui::systemColor(SystemColor::gray); }},
    };
    const QString lower = CanonicalText::lowercased(label);
    for (const Row& row : rows) {
        for (const char* keyword : row.keywords) {
            // The keywords hold umlauts as UTF-8 bytes, hence the explicit conversion.
            if (CanonicalText::contains(lower, QString::fromUtf8(keyword))) return row.color();
        }
    }
    return platform::ui::systemColor(SystemColor::blue);
}

// Switches units at 1.0 with a factor of 1000: 2.34 gives "2.3 MB/s" and 0.25 gives "250 KB/s".
// The choice is made before rounding, so 0.9996 still reads "1000 KB/s".
QString PanelTileView::rate(double megabytesPerSecond) {
    if (megabytesPerSecond >= 1.0)
        return platform::formatString(QStringLiteral("%.1f MB/s"), {megabytesPerSecond});
    return platform::formatString(QStringLiteral("%.0f KB/s"), {megabytesPerSecond * 1000});
}

// A stat brings its own colour and an item gets one from its label; what remains, the network
// rates, is blue.
QColor PanelTileView::accent() const {
    if (const auto* stat = std::get_if<Stat>(&tileContent)) return stat->accent;
    if (const auto* item = std::get_if<BarItem>(&tileContent)) return tileAccent(item->label);
    return platform::ui::systemColor(SystemColor::blue);
}

std::optional<QString> PanelTileView::symbol() const {
    if (const auto* stat = std::get_if<Stat>(&tileContent)) {
        if (stat->key == u"sys.cpu") return QStringLiteral("cpu");
        if (stat->key == u"sys.ram") return QStringLiteral("memorychip");
        if (stat->key == u"sys.disk") return QStringLiteral("internaldrive");
        // Any stat key other than the three above gets the battery.
        return QStringLiteral("battery.100");
    }
    if (const auto* item = std::get_if<BarItem>(&tileContent)) return item->symbolName;
    return QStringLiteral("network");
}

QString PanelTileView::titleText() const {
    if (const auto* stat = std::get_if<Stat>(&tileContent)) return stat->label;
    if (const auto* item = std::get_if<BarItem>(&tileContent)) return splitLabel(item->label).title;
    return QStringLiteral("Netzwerk");
}

std::optional<QString> PanelTileView::subtitleText() const {
    if (const auto* stat = std::get_if<Stat>(&tileContent)) return percentText(stat->value);
    if (const auto* item = std::get_if<BarItem>(&tileContent)) return splitLabel(item->label).subtitle;
    // Content that is neither a stat nor an item is taken to be the network rates. `std::get`
    // throws for anything else, so a further content type needs its own branch before this line.
    const auto& net = std::get<NetRates>(tileContent);
    return platform::formatString(QStringLiteral("↓%@  ↑%@"), {rate(net.down), rate(net.up)});
}

std::optional<double> PanelTileView::statValue() const {
    if (const auto* stat = std::get_if<Stat>(&tileContent)) return stat->value;
    return std::nullopt;
}

std::optional<QImage> PanelTileView::itemImage() const {
    if (const auto* item = std::get_if<BarItem>(&tileContent)) return item->image;
    return std::nullopt;
}

bool PanelTileView::isValueGlyph() const { return isWide(itemImage()); }

// Takes the first whole grapheme, not the first code unit, so that a decomposed "ä" keeps its dots
// and becomes "Ä" and an emoji made of surrogates is not torn apart. An empty title gives a
// bullet.
QString monogramOf(const QString& title) {
    if (title.isEmpty()) return QStringLiteral("•");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = graphemes.toNextBoundary();
    return title.left(end > 0 ? end : 1).toUpper();
}

QString PanelTileView::monogram() const { return monogramOf(titleText()); }

QColor PanelTileView::tileFill() const { return platform::ui::primaryColor(byHover(0.10, 0.16)); }

// The strip's text at the far edge: the percentage of a stat, the two rates with a single space
// between them, or an item's subtitle, which may be absent.
std::optional<QString> PanelTileView::stripTrailing() const {
    if (const auto value = statValue()) return percentText(*value);
    if (const auto* net = std::get_if<NetRates>(&tileContent)) {
        return platform::formatString(QStringLiteral("↓%@ ↑%@"), {rate(net->down), rate(net->up)});
    }
    return subtitleText();
}

// Matches style and content. A wide picture gets the value glyph in the dashboard and the
// capsules, and a stat gets the ring only in the dashboard; in the capsules it is a tinted row
// like the rest. The grid and the strip have one look for all content.
TileLook PanelTileView::lookFor(TileStyle style, const TileContent& content) {
    const auto* item = std::get_if<BarItem>(&content);
    const bool wide = item && isWide(item->image);
    switch (style) {
        case TileStyle::dashboard:
            if (std::holds_alternative<Stat>(content)) return TileLook::ring;
            return wide ? TileLook::valueGlyph : TileLook::plainCapsule;
        case TileStyle::capsules:
            return wide ? TileLook::valueGlyph : TileLook::tintedCapsule;
        case TileStyle::grid:
            return TileLook::grid;
        case TileStyle::strip:
            break;
    }
    return TileLook::strip;
}
