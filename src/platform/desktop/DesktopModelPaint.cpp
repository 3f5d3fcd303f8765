// Drawing the desktop: its background, the menu bar with every item's look, open menus, item pictures.

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelState.h"
#include "platform/desktop/MenuBarGlyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace platform::desktop {

namespace {

// Draws the desktop from the model's state: a gradient for each display, the menu bar, the open
// menu and single item pictures. The methods that read the state directly copy what they need
// under the mutex and draw after releasing it, so the symbol hook runs without the lock.
// ItemSnapshot is such a copy of one item; both the bar and itemPicture hand its contents to
// drawLook. The bar draws at global coordinates, while itemPicture moves the item to the origin of
// its own image.
struct ItemSnapshot {
    QRectF frame;
    ItemLook look;
    bool own = false;
};

// Slightly transparent in both appearances: 230 of 255 is about 90 percent opaque, 217 about 85.
QColor barTextColor(bool dark) { return dark ? QColor(255, 255, 255, 230) : QColor(0, 0, 0, 217); }

// Recolours by coverage alone: SourceIn replaces the image's colours with the fill but keeps its
// alpha, so a half transparent pixel becomes half transparent in the new colour. The caller's
// image stays as it is.
QImage tinted(const QImage& image, const QColor& color) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

QFont barFont(double pixelSize, bool bold = false) {
    QFont font(barFontFamily());
    font.setPixelSize(int(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Own items show their image, or their title when there is no image; other applications' items
// show a symbol, a text or both. Both ways out restore the painter, so opacity and pen do not
// carry over to the next item.
void drawLook(QPainter& painter, const QRectF& frame, const ItemLook& look, bool own, bool dark,
              const DesktopModel::Hooks& hooks) {
    const QColor text = barTextColor(dark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (own && look.appearsDisabled) painter.setOpacity(0.35);
    // Leaves 6 of the height free, within 2 to 16: a frame 18 high gives 12, one 24 high gives 16,
    // and a very flat one still asks for a size above zero.
    const double glyph = std::max(2.0, std::min(16.0, frame.height() - 6));
    if (own) {
        if (!look.image.isNull()) {
            QImage image = look.imageIsTemplate ? tinted(look.image, text) : look.image;
            QSizeF size = image.size();
            const double maxH = frame.height() - 4;
            // Fits the height first and then the width, scaling both sides alike and never
            // enlarging. In a frame of 30 by 24, an image of 80 by 40 becomes 40 by 20 and then 30
            // by 15.
            if (size.height() > maxH) size *= maxH / size.height();
            if (size.width() > frame.width()) size *= frame.width() / size.width();
            const QRectF target(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
                                size.width(), size.height());
            painter.drawImage(target, image);
        } else if (!look.title.isEmpty()) {
            painter.setFont(barFont(13));
            painter.setPen(text);
            painter.drawText(frame, Qt::AlignCenter, look.title);
        }
        painter.restore();
        return;
    }
    const QColor color = look.color.isValid() ? look.color : text;
    double x = frame.left() + 3;
    if (!look.symbol.isEmpty()) {
        QImage image;
        // The hook is optional and may answer with a null image; either way the fallback symbol
        // steps in.
        if (hooks.symbolRenderer) image = hooks.symbolRenderer(look.symbol, glyph, color);
        if (image.isNull()) image = fallbackSymbol(look.symbol, glyph, color);
        QSizeF size = image.size();
        if (size.height() > glyph) size *= glyph / size.height();
        // A symbol alone is centred. With text it starts 3 from the left edge: in a frame at 100,
        // a symbol 16 wide stands at 103 and the text begins at 122.
        const double left = look.text.isEmpty() ? frame.center().x() - size.width() / 2 : x;
        painter.drawImage(QRectF(left, frame.center().y() - size.height() / 2, size.width(), size.height()),
                          image);
        x = left + size.width() + 3;
    }
    if (!look.text.isEmpty()) {
        painter.setFont(barFont(12));
        painter.setPen(color);
        const QRectF area =
            look.symbol.isEmpty() ? frame : QRectF(x, frame.top(), frame.right() - x, frame.height());
        painter.drawText(area, (look.symbol.isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                         look.text);
    }
    painter.restore();
}

}  // namespace

// Each display gets the whole gradient across its own diagonal, not a share of one that spans them
// all.
void DesktopModel::paintBackground(QPainter& painter) const {
    std::vector<QRectF> frames;
    {
        std::lock_guard lock(mutex);
        for (const auto& d : state->displays) frames.emplace_back(d.x, d.y, d.width, d.height);
    }
    for (const QRectF& frame : frames) {
        QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
        if (isDark()) {
            gradient.setColorAt(0, QColor(28, 36, 64));
            gradient.setColorAt(1, QColor(70, 40, 82));
        } else {
            gradient.setColorAt(0, QColor(120, 170, 220));
            gradient.setColorAt(1, QColor(230, 180, 150));
        }
        painter.fillRect(frame, gradient);
    }
}

void DesktopModel::paintMenuBar(QPainter& painter) const {
    std::vector<ItemSnapshot> items;
    QRectF bar;
    double zone = 0;
    // Asked before the mutex is taken, since a query of the model may lock it itself and one
    // thread cannot lock it twice.
    const QString active = activeApplicationName();
    {
        std::lock_guard lock(mutex);
        const ModelState& s = *state;
        const auto& main = s.row.display();
        // Without a main display there is no bar, and the painter is left untouched.
        if (!main) return;
        bar = QRectF(main->x, main->y, main->width, main->menuBarHeight);
        zone = main->appMenuWidth;
        for (const auto& item : s.items) {
            const RowItem& place = s.slot(item);
            // Items outside the row or not yet placed are left out, as are those whose frame
            // misses the main display's bar.
            if (!place.inRow || !place.placed) continue;
            const QRectF frame = s.row.frame(place);
            if (!frame.intersects(bar)) continue;
            items.push_back({frame, item.look, item.app < 0});
        }
    }
    const bool dark = isDark();
    painter.save();
    painter.fillRect(bar, dark ? QColor(38, 38, 40, 235) : QColor(246, 246, 246, 225));
    painter.setClipRect(bar);
    const QColor text = barTextColor(dark);
    painter.setPen(text);
    painter.setFont(barFont(13, true));
    const QFontMetricsF bold(barFont(13, true));
    double x = bar.left() + 14;
    painter.drawText(QRectF(x, bar.top(), zone - 14, bar.height()), Qt::AlignLeft | Qt::AlignVCenter, active);
    // The name starts 14 from the bar's left edge and 18 follow it: in a bar at 0, a name 50 wide
    // puts the first title at 82.
    x += bold.horizontalAdvance(active) + 18;
    painter.setFont(barFont(13));
    const QFontMetricsF regular(barFont(13));
    for (const char* menu : {"File", "Edit", "View", "Window", "Help"}) {
        const QString title = QString::fromLatin1(menu);
        const double w = regular.horizontalAdvance(title);
        // The first title that would cross the zone's edge ends the list, so later and shorter
        // titles are not squeezed in after it.
        if (x + w > bar.left() + zone) break;
        painter.drawText(QRectF(x, bar.top(), w + 2, bar.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
        x += w + 18;
    }
    // Replaces the clip of the whole bar with the part right of the application menus, so an item
    // reaching into them is cut at the edge.
    painter.setClipRect(QRectF(bar.left() + zone, bar.top(), bar.width() - zone, bar.height()));
    for (const auto& item : items) drawLook(painter, item.frame, item.look, item.own, dark, hooks);
    painter.restore();
}

// The highlight is an index into the rows, with -1 for none. Separators count as rows, but neither
// they nor disabled rows are drawn highlighted.
void paintMenuPanel(QPainter& painter, const OpenMenuInfo& menu, bool dark, int highlighted) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(menu.frame, 6, 6);
    painter.fillPath(path, dark ? QColor(50, 50, 52, 245) : QColor(250, 250, 250, 245));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 1));
    painter.drawPath(path);
    const QColor text = barTextColor(dark);
    for (std::size_t i = 0; i < menu.rows.size(); ++i) {
        const MenuRow& row = menu.rows[i];
        if (row.separator) {
            const double y = row.frame.center().y();
            painter.setPen(QPen(dark ? QColor(255, 255, 255, 50) : QColor(0, 0, 0, 40), 1));
            painter.drawLine(QPointF(row.frame.left() + 10, y), QPointF(row.frame.right() - 10, y));
            continue;
        }
        QColor color = text;
        if (static_cast<int>(i) == highlighted && row.enabled) {
            QPainterPath selection;
            selection.addRoundedRect(row.frame.adjusted(5, 1, -5, -1), 4, 4);
            painter.fillPath(selection, QColor(10, 110, 230));
            color = Qt::white;
        }
        if (!row.enabled) color.setAlpha(90);
        painter.setPen(color);
        painter.setFont(barFont(13));
        // Right to left, the check mark stands at the right and the title runs from there.
        const bool rtl = menu.rightToLeft;
        const Qt::Alignment leading = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const Qt::Alignment trailing = Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight);
        // Keeps 22 free on the leading side for the check mark and 14 on the other. In a row from
        // 100 to 300 the title runs from 122 to 286 with the mark at 106 to 122; right to left it
        // runs from 114 to 278 with the mark at 278 to 294.
        const QRectF inner = rtl ? row.frame.adjusted(14, 0, -22, 0) : row.frame.adjusted(22, 0, -14, 0);
        if (row.checked) {
            const double markLeft = rtl ? row.frame.right() - 22 : row.frame.left() + 6;
            painter.drawText(QRectF(markLeft, row.frame.top(), 16, row.frame.height()), leading,
                             QStringLiteral("✓"));
        }
        painter.drawText(inner, leading, row.title);
        // The key equivalent and the submenu arrow share the trailing place, and the key
        // equivalent wins.
        if (!row.keyEquivalent.isEmpty()) {
            painter.drawText(inner, trailing, QStringLiteral("⌘") + row.keyEquivalent.toUpper());
        } else if (row.hasSubmenu) {
            painter.drawText(inner, trailing, rtl ? QStringLiteral("‹") : QStringLiteral("›"));
        }
    }
    painter.restore();
}

void DesktopModel::paintMenus(QPainter& painter) const {
    const auto menu = openMenu();
    if (menu) paintMenuPanel(painter, *menu, isDark(), menu->highlighted);
}

QImage DesktopModel::itemPicture(quint32 window) const {
    ItemSnapshot snapshot;
    {
        std::lock_guard lock(mutex);
        const ItemState* item = state->item(window);
        if (!item) return {};
        snapshot = {state->frame(*item), item->look, item->app < 0};
    }
    const QSize size = snapshot.frame.size().toSize();
    // The size was rounded to whole pixels, so a width of 0.4 counts as 0 and gives a null image,
    // as does a width above 4096.
    if (size.width() < 1 || size.height() < 1 || size.width() > 4096) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawLook(painter, QRectF(QPointF(0, 0), snapshot.frame.size()), snapshot.look, snapshot.own, isDark(),
             hooks);
    return image;
}

}  // namespace platform::desktop
