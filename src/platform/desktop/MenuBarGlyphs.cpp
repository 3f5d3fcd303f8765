/*
 * Draws a named symbol into a small transparent square image. The name is looked up in a fixed
 * table; a hit is drawn as a ligature of the icon font, and a miss, or a font that did not load,
 * gives the name's first letter in a box. The table and the chosen font families are built on
 * first use and shared by every later call.
 */
#include "platform/desktop/MenuBarGlyphs.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <mutex>

namespace platform::desktop {

namespace {

const char* kMaterialFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

struct Fonts {
    QString material;
    QString ui;
};

// The first call registers the icon font and settles both family names, and later calls return the
// same struct. Qt's application object must exist by then, because QFontDatabase depends on it.
const Fonts& fonts() {
    static Fonts loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kMaterialFont));
        // A negative id means the file could not be loaded. The material name then stays empty,
        // which fallbackSymbol takes as the sign to draw letters.
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) loaded.material = families.first();
        }
        loaded.ui = QFontDatabase::hasFamily(QStringLiteral("Inter")) ? QStringLiteral("Inter")
                                                                      : QStringLiteral("DejaVu Sans");
    });
    return loaded;
}

// Symbol names of the desktop's scenarios and of the program's own items, by their ligature names.
const QHash<QString, QString>& ligatures() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("wifi"), QStringLiteral("wifi")},
        {QStringLiteral("battery.100"), QStringLiteral("battery_full")},
        {QStringLiteral("battery.75"), QStringLiteral("battery_5_bar")},
        {QStringLiteral("battery.50"), QStringLiteral("battery_4_bar")},
        {QStringLiteral("switch.2"), QStringLiteral("toggle_on")},
        {QStringLiteral("clock"), QStringLiteral("schedule")},
        {QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("bluetooth")},
        {QStringLiteral("bluetooth"), QStringLiteral("bluetooth")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("volume_up")},
        {QStringLiteral("play.fill"), QStringLiteral("play_arrow")},
        {QStringLiteral("music.note"), QStringLiteral("music_note")},
        {QStringLiteral("note"), QStringLiteral("sticky_note_2")},
        {QStringLiteral("cloud"), QStringLiteral("cloud")},
        {QStringLiteral("cloud.sun.fill"), QStringLiteral("wb_cloudy")},
        {QStringLiteral("lock"), QStringLiteral("lock")},
        {QStringLiteral("key"), QStringLiteral("vpn_key")},
        {QStringLiteral("display"), QStringLiteral("desktop_windows")},
        {QStringLiteral("keyboard"), QStringLiteral("keyboard")},
        {QStringLiteral("rectangle.on.rectangle"), QStringLiteral("cast")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("chevron.left"), QStringLiteral("chevron_left")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron_right")},
        {QStringLiteral("arrow.left.and.right"), QStringLiteral("swap_horiz")},
        {QStringLiteral("camera"), QStringLiteral("photo_camera")},
        {QStringLiteral("mic"), QStringLiteral("mic")},
        {QStringLiteral("envelope"), QStringLiteral("mail")},
        {QStringLiteral("bell"), QStringLiteral("notifications")},
        {QStringLiteral("timer"), QStringLiteral("timer")},
        {QStringLiteral("calendar"), QStringLiteral("calendar_today")},
        {QStringLiteral("paperplane"), QStringLiteral("send")},
        {QStringLiteral("shield"), QStringLiteral("shield")},
        {QStringLiteral("drop"), QStringLiteral("water_drop")},
        {QStringLiteral("gear"), QStringLiteral("settings")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        {QStringLiteral("cpu"), QStringLiteral("memory")},
        {QStringLiteral("globe"), QStringLiteral("public")},
        {QStringLiteral("bolt"), QStringLiteral("bolt")},
        {QStringLiteral("moon"), QStringLiteral("dark_mode")},
        {QStringLiteral("eye"), QStringLiteral("visibility")},
        {QStringLiteral("doc"), QStringLiteral("description")},
        {QStringLiteral("tray"), QStringLiteral("inbox")},
        {QStringLiteral("inbox"), QStringLiteral("inbox")},
    };
    return table;
}

}  // namespace

QString barFontFamily() { return fonts().ui; }

// Asks the table alone, so the answer needs no font to be loaded. The match is exact, including
// case and dots.
bool hasSymbolGlyph(const QString& name) { return ligatures().contains(name); }

QImage fallbackSymbol(const QString& name, double size, const QColor& color) {
    // Rounded to whole pixels and never below 2, so the image is never null: 17.5 gives 18 and 0
    // gives 2.
    const int side = std::max(2, int(std::lround(size)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto ligature = ligatures().find(name);
    // Both conditions matter: without the icon font the ligature's name would appear as an
    // ordinary word.
    if (ligature != ligatures().end() && !fonts().material.isEmpty()) {
        QFont font(fonts().material);
        font.setPixelSize(side);
        painter.setFont(font);
        painter.setPen(color);
        // The text drawn is the whole ligature name, which the font's shaping replaces with one
        // glyph. For "battery.100" the string is "battery_full".
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, *ligature);
        return image;
    }
    // Unknown names: the first letter in a rounded box, so every item still has a face.
    QPainterPath box;
    // The inset leaves room for the outline, which is 1.2 wide and so reaches 0.6 beyond the path.
    // With a side of 18 the box runs from 1.5 to 16.5.
    box.addRoundedRect(QRectF(1.5, 1.5, side - 3, side - 3), 3, 3);
    painter.setPen(QPen(color, 1.2));
    painter.drawPath(box);
    QFont font(fonts().ui);
    // Sixty percent of the side, cut to a whole number and at least 6: a side of 18 gives 10, a
    // side of 8 gives 6 instead of 4.
    font.setPixelSize(std::max(6, int(side * 0.6)));
    font.setBold(true);
    painter.setFont(font);
    // An empty name has no first letter and leaves just the box.
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, name.left(1).toUpper());
    return image;
}

}  // namespace platform::desktop
