#include "platform/ui/Symbols.h"

#include "platform/ui/Colors.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::ui {

namespace {

const char* kMaterialFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// One glyph of a multicolour symbol: its code point, colour, size relative to the symbol and offset of
// its centre from the symbol's centre, both in units of the symbol's extent.
struct Layer {
    char32_t glyph;
    QColor color;
    double scale = 1.0;
    double dx = 0;
    double dy = 0;
};

// The names the program uses, by the code point of the glyph that stands for them.
const QHash<QString, char32_t>& glyphs() {
    static const QHash<QString, char32_t> table = {
        // system figures and the panel
        {QStringLiteral("cpu"), 0xe322},
        {QStringLiteral("memorychip"), 0xe30d},
        {QStringLiteral("internaldrive"), 0xe1db},
        {QStringLiteral("battery.100"), 0xe1a4},
        {QStringLiteral("network"), 0xeb2f},
        {QStringLiteral("lock.shield"), 0xe32a},
        {QStringLiteral("accessibility"), 0xe84e},
        {QStringLiteral("location.fill"), 0xe569},
        // the system's menu-bar items
        {QStringLiteral("wifi"), 0xe63e},
        {QStringLiteral("dot.radiowaves.right"), 0xe1a7},
        {QStringLiteral("dot.radiowaves.left.and.right"), 0xe1a7},
        {QStringLiteral("magnifyingglass"), 0xe8b6},
        {QStringLiteral("cloud.sun"), 0xe3dd},
        {QStringLiteral("play.circle"), 0xe039},
        {QStringLiteral("speaker.wave.2"), 0xe050},
        {QStringLiteral("speaker.wave.2.fill"), 0xe050},
        {QStringLiteral("moon"), 0xef44},
        {QStringLiteral("clock"), 0xe8b5},
        {QStringLiteral("keyboard"), 0xe312},
        {QStringLiteral("switch.2"), 0xe9f6},
        {QStringLiteral("sun.max"), 0xe518},
        {QStringLiteral("circle.grid.2x2"), 0xe9b0},
        {QStringLiteral("display"), 0xef5b},
        {QStringLiteral("rectangle.on.rectangle"), 0xe3e0},
        // the status items
        {QStringLiteral("chevron.left"), 0xe5cb},
        {QStringLiteral("chevron.right"), 0xe5cc},
        {QStringLiteral("arrow.left.and.right"), 0xe8d4},
        // the settings window and the arrange overlay
        {QStringLiteral("gearshape"), 0xe8b8},
        {QStringLiteral("gearshape.2"), 0xf10c},
        {QStringLiteral("menubar.rectangle"), 0xe069},
        {QStringLiteral("globe"), 0xe894},
        {QStringLiteral("info.circle"), 0xe88f},
        {QStringLiteral("eye"), 0xe8f4},
        {QStringLiteral("eye.slash"), 0xe8f5},
        {QStringLiteral("arrow.clockwise"), 0xe5d5},
        {QStringLiteral("arrow.triangle.2.circlepath"), 0xe863},
        {QStringLiteral("app.dashed"), 0xe835},
        {QStringLiteral("hand.draw"), 0xe925},
        {QStringLiteral("checkmark"), 0xe5ca},
        // the weather, whose multicolour layers follow below
        {QStringLiteral("sun.max.fill"), 0xe81a},
        {QStringLiteral("cloud.sun.fill"), 0xe3dd},
        {QStringLiteral("cloud.fill"), 0xe2bd},
        {QStringLiteral("cloud.fog.fill"), 0xe818},
        {QStringLiteral("cloud.drizzle.fill"), 0xe2bd},
        {QStringLiteral("cloud.sleet.fill"), 0xe2bd},
        {QStringLiteral("cloud.rain.fill"), 0xe2bd},
        {QStringLiteral("cloud.snow.fill"), 0xe2bd},
        {QStringLiteral("cloud.heavyrain.fill"), 0xe2bd},
        {QStringLiteral("cloud.bolt.fill"), 0xe2bd},
        {QStringLiteral("cloud.bolt.rain.fill"), 0xe2bd},
    };
    return table;
}

constexpr char32_t kSun = 0xe81a;
constexpr char32_t kCloud = 0xe2bd;
constexpr char32_t kDrop = 0xe798;
constexpr char32_t kFlake = 0xeb3b;
constexpr char32_t kBolt = 0xea0b;
constexpr char32_t kLines = 0xe3c7;

// The weather symbols' colours: a yellow sun, a white cloud, blue rain, pale snow, a yellow bolt, grey
// fog, as a multicolour rendering shows them on any background.
const QHash<QString, std::vector<Layer>>& multicolor() {
    const QColor sun(255, 204, 0);
    const QColor cloud(255, 255, 255);
    const QColor rain(90, 200, 250);
    const QColor snow(225, 240, 255);
    const QColor bolt(255, 214, 10);
    const QColor fog(200, 205, 215);
    static const QHash<QString, std::vector<Layer>> table = {
        {QStringLiteral("sun.max.fill"), {{kSun, sun}}},
        {QStringLiteral("cloud.sun.fill"),
         {{kSun, sun, 0.62, 0.2, -0.17}, {kCloud, cloud, 0.9, -0.05, 0.06}}},
        {QStringLiteral("cloud.fill"), {{kCloud, cloud}}},
        {QStringLiteral("cloud.fog.fill"), {{kCloud, cloud, 0.82, 0, -0.1}, {kLines, fog, 0.6, 0, 0.27}}},
        {QStringLiteral("cloud.drizzle.fill"),
         {{kCloud, cloud, 0.82, 0, -0.12}, {kDrop, rain, 0.26, -0.18, 0.3}, {kDrop, rain, 0.26, 0.16, 0.3}}},
        {QStringLiteral("cloud.rain.fill"),
         {{kCloud, cloud, 0.82, 0, -0.12},
          {kDrop, rain, 0.3, -0.24, 0.3},
          {kDrop, rain, 0.3, 0, 0.34},
          {kDrop, rain, 0.3, 0.24, 0.3}}},
        {QStringLiteral("cloud.heavyrain.fill"),
         {{kCloud, cloud, 0.82, 0, -0.14},
          {kDrop, rain, 0.34, -0.27, 0.28},
          {kDrop, rain, 0.34, -0.09, 0.34},
          {kDrop, rain, 0.34, 0.09, 0.28},
          {kDrop, rain, 0.34, 0.27, 0.34}}},
        {QStringLiteral("cloud.sleet.fill"),
         {{kCloud, cloud, 0.82, 0, -0.12}, {kDrop, rain, 0.3, -0.18, 0.31}, {kFlake, snow, 0.3, 0.18, 0.31}}},
        {QStringLiteral("cloud.snow.fill"),
         {{kCloud, cloud, 0.82, 0, -0.12},
          {kFlake, snow, 0.3, -0.18, 0.31},
          {kFlake, snow, 0.3, 0.18, 0.31}}},
        {QStringLiteral("cloud.bolt.fill"), {{kCloud, cloud, 0.82, 0, -0.12}, {kBolt, bolt, 0.5, 0, 0.27}}},
        {QStringLiteral("cloud.bolt.rain.fill"),
         {{kCloud, cloud, 0.82, 0, -0.12}, {kBolt, bolt, 0.46, -0.1, 0.28}, {kDrop, rain, 0.28, 0.22, 0.3}}},
    };
    return table;
}

QString materialFamily() {
    static QString family;
    static std::once_flag once;
    std::call_once(once, [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kMaterialFont));
        if (id < 0) return;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family = families.first();
    });
    return family;
}

// How much the outline is thickened for a weight, relative to the glyph's pixel size; the font has one
// weight, close to the regular one.
double strokeFor(FontWeight weight) {
    switch (weight) {
        case FontWeight::regular:
            break;
        case FontWeight::medium:
            return 0.025;
        case FontWeight::semibold:
            return 0.045;
        case FontWeight::bold:
            return 0.065;
    }
    return 0;
}

// The glyph's outline at `pixels` with its em square centred on the origin. Outlines are cached:
// shaping text into a path is the costly part of drawing a symbol.
QPainterPath glyphPath(char32_t glyph, double pixels) {
    struct Key {
        char32_t glyph;
        int size;  // quarter pixels
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<quint64>()((quint64(k.glyph) << 32) | quint32(k.size));
        }
    };
    static std::unordered_map<Key, QPainterPath, KeyHash> cache;
    const Key key{glyph, static_cast<int>(std::lround(pixels * 4))};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QFont font(materialFamily());
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    const QString text = QString::fromUcs4(&glyph, 1);
    path.addText(QPointF(0, 0), font, text);
    // The glyphs are drawn on the font's em square, which stands on the baseline: centre that square.
    const QRawFont raw = QRawFont::fromFont(font);
    const double top = raw.isValid() ? -raw.ascent() : -1000.0;
    const double bottom = raw.isValid() ? raw.descent() : 0.0;
    QTransform toCentre;
    toCentre.scale(pixels / 1000.0, pixels / 1000.0);
    toCentre.translate(-500, -(top + bottom) / 2);
    path = toCentre.map(path);
    cache.emplace(key, path);
    return path;
}

void drawGlyph(QPainter& painter, QPointF centre, char32_t glyph, double pixels, FontWeight weight,
               const QColor& color) {
    QPainterPath path = glyphPath(glyph, pixels);
    path.translate(centre);
    painter.fillPath(path, color);
    const double stroke = strokeFor(weight) * pixels;
    if (stroke > 0) {
        painter.strokePath(path, QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

}  // namespace

bool hasSymbol(const QString& name) { return glyphs().contains(name) && !materialFamily().isEmpty(); }

bool hasMulticolorSymbol(const QString& name) { return multicolor().contains(name); }

double symbolExtent(double pointSize) {
    // A glyph of the icon font fills about 5/6 of its em square; at 1.25 em it matches a text symbol of
    // the same point size.
    return pointSize * 1.25;
}

std::optional<QImage> symbolImage(const QString& name, double pointSize, FontWeight weight, double scale) {
    if (!hasSymbol(name)) return std::nullopt;
    const double extent = symbolExtent(pointSize);
    const int pixels = std::max(1, static_cast<int>(std::ceil(extent * scale)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, QRectF(0, 0, pixels / scale, pixels / scale), name, pointSize, weight, Qt::black);
    painter.end();
    return image;
}

bool drawSymbol(QPainter& painter, const QRectF& box, const QString& name, double pointSize,
                FontWeight weight, const QColor& color, SymbolRendering rendering) {
    const auto found = glyphs().constFind(name);
    if (found == glyphs().constEnd() || materialFamily().isEmpty()) return false;
    const double extent = symbolExtent(pointSize);
    const QPointF centre = box.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto layers = multicolor().constFind(name);
    if (rendering == SymbolRendering::multicolor && layers != multicolor().constEnd()) {
        for (const Layer& layer : *layers) {
            drawGlyph(painter, centre + QPointF(layer.dx * extent, layer.dy * extent), layer.glyph,
                      extent * layer.scale, weight, layer.color);
        }
    } else {
        drawGlyph(painter, centre, *found, extent, weight, color);
    }
    painter.restore();
    return true;
}

}  // namespace platform::ui
