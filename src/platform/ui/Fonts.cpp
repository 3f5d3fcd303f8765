#include "platform/ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>
#include <mutex>

namespace platform::ui {

namespace {

// textStyle() takes the first row that matches and textStyles() hands out the array itself, so a
// new style needs one row here, at its place in the enumeration.
constexpr TextStyleSpec kTextStyles[] = {
    {TextStyle::headline, "headline", 13, FontWeight::bold},
    {TextStyle::body, "body", 13, FontWeight::regular},
    {TextStyle::callout, "callout", 12, FontWeight::regular},
    {TextStyle::subheadline, "subheadline", 11, FontWeight::regular},
    {TextStyle::footnote, "footnote", 10, FontWeight::regular},
    {TextStyle::caption, "caption", 10, FontWeight::regular},
    {TextStyle::caption2, "caption2", 10, FontWeight::medium},
};

QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
        case FontWeight::regular:
            break;
        case FontWeight::medium:
            return QFont::Medium;
        case FontWeight::semibold:
            return QFont::DemiBold;
        case FontWeight::bold:
            return QFont::Bold;
    }
    return QFont::Normal;
}

// Points of the UI per Qt point: the kit's points are pixels of the window.
double qtPointsPerPoint() {
    // Computed once, from the primary screen at the first call; with no screen yet, 96 dpi is used
    // and stays. At 96 dpi the factor is 72 / 96 = 0.75, so 13 UI points become 9.75 Qt points,
    // which are 13 pixels.
    static const double factor = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        return 72.0 / (dpi > 0 ? dpi : 96.0);
    }();
    return factor;
}

// Wraps UiFont to give the caches a hash of their own. Equality compares the whole UiFont, so a
// field added there tells keys apart by itself; the hash would need it only for a better spread.
struct MetricsKey {
    UiFont font;
    bool operator==(const MetricsKey& other) const { return font == other.font; }
};

size_t qHash(const MetricsKey& key, size_t seed = 0) {
    return ::qHashMulti(seed, key.font.size, static_cast<int>(key.font.weight),
                        static_cast<int>(key.font.design), key.font.tracking);
}

// Metrics are asked for at every layout pass; making them anew each time is measurable.
QFontMetricsF metrics(const UiFont& font) {
    static QHash<MetricsKey, QFontMetricsF> cache;
    auto it = cache.constFind(MetricsKey{font});
    if (it == cache.constEnd()) it = cache.insert(MetricsKey{font}, QFontMetricsF(font.font()));
    // Returned as a copy, since a later insert may move the entries of the hash. Entries are not
    // dropped, so the cache grows with the number of distinct fonts.
    return *it;
}

}  // namespace

QString uiFontFamily() {
    // Asked once, so Inter has to be in the font database before the first call; otherwise the
    // fallback stays for the whole run.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Inter"))
                                      ? QStringLiteral("Inter")
                                      : QStringLiteral("DejaVu Sans");
    return family;
}

const QStringList& uiFontFamilies() {
    // Inter has Latin, Greek and Cyrillic; DejaVu Sans adds Arabic and Hebrew; WenQuanYi Micro Hei has
    // Japanese, Korean and both Chinese scripts. Naming them keeps the choice from depending on what
    // fontconfig would pick for a missing glyph.
    static const QStringList families = [] {
        QStringList list{uiFontFamily(), QStringLiteral("DejaVu Sans"),
                         QStringLiteral("WenQuanYi Micro Hei")};
        list.removeDuplicates();
        return list;
    }();
    return families;
}

QFont uiFont(double points, FontWeight weight, FontDesign design) {
    (void)design;  // the design is applied when the text is drawn (see drawText)
    QFont font;
    font.setFamilies(uiFontFamilies());
    font.setPointSizeF(std::max(0.5, points * qtPointsPerPoint()));
    font.setWeight(qtWeight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont UiFont::font() const {
    // Making a font and resolving its family is the costly part of drawing a line; views draw the same
    // few fonts over and over.
    static QHash<MetricsKey, QFont> cache;
    auto it = cache.constFind(MetricsKey{*this});
    if (it != cache.constEnd()) return *it;
    QFont qt = uiFont(size, weight, design);
    // Absolute spacing adds the same distance after each letter whatever its width; at zero the
    // font keeps its default spacing.
    if (tracking != 0) qt.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    cache.insert(MetricsKey{*this}, qt);
    return qt;
}

const TextStyleSpec* textStyles(int* count) {
    *count = static_cast<int>(std::size(kTextStyles));
    return kTextStyles;
}

UiFont textStyle(TextStyle style) {
    for (const TextStyleSpec& spec : kTextStyles) {
        if (spec.style == style) return UiFont{spec.size, spec.weight};
    }
    // Reached only for a style without a row in the table: 13 points, regular.
    return UiFont{};
}

void drawText(QPainter& painter, const QPointF& baseline, const QString& text, const UiFont& font,
              const QColor& color) {
    if (text.isEmpty()) return;
    if (font.design != FontDesign::rounded) {
        painter.save();
        painter.setFont(font.font());
        painter.setPen(color);
        painter.drawText(baseline, text);
        painter.restore();
        return;
    }
    // The glyph outlines are filled and stroked in the same colour. The pen is 5% of the size but
    // at least 0.4 wide: size 20 gives 1.0, size 6 would give 0.3 and gets 0.4. Half the pen lies
    // outside the outline, so the glyphs also look a little heavier.
    QPainterPath path;
    path.addText(baseline, font.font(), text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, std::max(0.4, font.size * 0.05), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

// The metrics do not depend on the design, so the extra edge that the rounded stroke adds is not
// counted.
double textWidth(const QString& text, const UiFont& font) { return metrics(font).horizontalAdvance(text); }

double lineHeight(const UiFont& font) { return metrics(font).height(); }

double ascent(const UiFont& font) { return metrics(font).ascent(); }

}  // namespace platform::ui
