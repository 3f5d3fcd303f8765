/*
 * Shows the chosen option's title on a plate and offers the others in a pop-up menu. A click, by
 * mouse or key, reaches popUp, which builds a new menu from the current options each time and
 * passes it on with the plate's place on screen. A choice goes out through the callback and does
 * not itself change the picker: the title changes when setSelection is called. The choice is kept
 * as an index into the options, with -1 for none, so replacing the options means finding it again
 * by tag.
 */
#include "platform/ui/MenuPicker.h"

#include "platform/api/PopUpMenus.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyboardPress.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/WindowRegistration.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {
constexpr double kPlateHeight = 22;
constexpr double kRadius = 6;
constexpr double kPadding = 9;
// The up-and-down arrows at the trailing end: their box and the gap before it.
constexpr double kArrowsWidth = 8;
constexpr double kArrowsGap = 8;

UiFont pickerFont() { return textStyle(TextStyle::body); }

// Two small chevrons, one pointing up over one pointing down, centred in `box`.
void drawArrows(QPainter& painter, const QRectF& box, const QColor& color) {
    // A box 8 wide gives a half of 4 and a rise of 3, so the tips lie 4.5 from the centre, within
    // the height of 10 that paintEvent passes.
    const double half = box.width() / 2;
    const double rise = half * 0.75;
    const QPointF centre = box.center();
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - 1.5);
    path.lineTo(centre.x(), centre.y() - 1.5 - rise);
    path.lineTo(centre.x() + half, centre.y() - 1.5);
    path.moveTo(centre.x() - half, centre.y() + 1.5);
    path.lineTo(centre.x(), centre.y() + 1.5 + rise);
    path.lineTo(centre.x() + half, centre.y() + 1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

}  // namespace

MenuPicker::MenuPicker(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // The ring follows the plate, not the whole widget, which has a row below for the shadow. The
    // width is read at each call, so a resize needs no new shape; the rectangle has to match the
    // one in paintEvent.
    FocusRing::attach(this, [this] {
        return continuousRoundedRect(QRectF(0.5, 0.5, width() - 1.0, kPlateHeight - 1.0), kRadius);
    });
    connect(this, &QAbstractButton::clicked, this, [this] { popUp(); });
}

void MenuPicker::setOptions(std::vector<Option> options) {
    if (items == options) return;
    // The tag is read before the list is replaced, as the old index means nothing in the new one:
    // with b chosen in a, b, the index goes from 1 to 0 when the options become b, c.
    const QString tag = chosen >= 0 ? items[static_cast<std::size_t>(chosen)].tag : QString();
    const bool hadChoice = chosen >= 0;
    items = std::move(options);
    chosen = -1;
    if (hadChoice) setSelection(tag);
    updateGeometry();
    update();
}

// Dividers never match, the first of several equal tags wins, and an unknown tag clears the
// choice.
void MenuPicker::setSelection(const QString& tag) {
    int found = -1;
    for (std::size_t i = 0; i < items.size() && found < 0; ++i) {
        if (!items[i].divider && items[i].tag == tag) found = static_cast<int>(i);
    }
    if (found == chosen) return;
    chosen = found;
    // An ampersand in a button's text would define a shortcut, hence the escaping; the plate is
    // painted from the unescaped title.
    setText(escapeMnemonic(currentTitle()));
    update();
}

QString MenuPicker::currentTitle() const {
    return chosen >= 0 ? items[static_cast<std::size_t>(chosen)].title : QString();
}

QRectF MenuPicker::globalPlate() const {
    const QRectF global = geometry::toolkitToGlobal(QRect(mapToGlobal(QPoint(0, 0)), size()));
    // The plate's height replaces the widget's, so that the menu is placed against the visible
    // plate without the shadow row.
    return QRectF(global.topLeft(), QSizeF(global.width(), kPlateHeight));
}

bool MenuPicker::popUp() {
    // False tells the caller that no menu was opened.
    if (!PopUpMenus::isInstalled() || items.empty()) return false;
    auto menu = std::make_shared<Menu>(objectName());
    menu->rightToLeft = layoutDirection() == Qt::RightToLeft;
    std::shared_ptr<MenuItem> positioning;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Option& option = items[i];
        if (option.divider) {
            menu->addSeparator();
            continue;
        }
        // The item carries the callback itself, so that a choice counts after the picker has gone.
        auto item = menu->addItem(option.title, [choose = onChoose, tag = option.tag](MenuItem&) {
            if (choose) choose(tag);
        });
        // The index counts dividers as well, as `chosen` does, so the two compare directly. With
        // nothing chosen, `positioning` stays null.
        if (static_cast<int>(i) == chosen) {
            item->state = MenuItemState::On;
            positioning = item;
        }
    }
    return PopUpMenus::shared().popUp(menu, positioning, globalPlate());
}

QSize MenuPicker::sizeHint() const {
    // As wide as the widest option, so that the button keeps its size whatever is chosen.
    double widest = 0;
    for (const Option& option : items) {
        if (!option.divider) widest = std::max(widest, textWidth(option.title, pickerFont()));
    }
    // A widest title of 60 gives 18 + 60 + 8 + 8 = 94. Rounding up keeps that title from being
    // elided at this size.
    const double width = 2 * kPadding + widest + kArrowsGap + kArrowsWidth;
    // One point of room below the plate for its shadow.
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(kPlateHeight) + 1);
}

void MenuPicker::keyPressEvent(QKeyEvent* event) {
    // Space and the remaining keys are left to the base class.
    if (!pressOnReturn(this, event)) QAbstractButton::keyPressEvent(event);
}

void MenuPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    const bool dark = appearance == Appearance::dark;
    if (!isEnabled()) painter.setOpacity(0.45);
    // The inset of half a point leaves room for the outline, which reaches 0.4 beyond the shape.
    const QRectF plate(0.5, 0.5, width() - 1.0, kPlateHeight - 1.0);
    const QPainterPath shape = continuousRoundedRect(plate, kRadius);
    const QColor fill = dark ? QColor(255, 255, 255, isDown() ? 70 : 46)
                             : (isDown() ? QColor(0xE2, 0xE2, 0xE2) : QColor(255, 255, 255));
    // Painted before the plate, so that on an opaque fill only the half point below its edge
    // remains visible.
    painter.fillPath(shape.translated(0, 0.5), QColor(0, 0, 0, dark ? 60 : 28));
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(primaryColor(appearance, dark ? 0.08 : 0.12), 0.8));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double middle = plate.center().y();
    // The arrows reach 2 into the padding: at a width of 100 they span 85 to 93, and right to left
    // 7 to 15, the mirror image.
    const double arrowsLeft = rtl ? kPadding - 2 : width() - kPadding + 2 - kArrowsWidth;
    drawArrows(painter, QRectF(arrowsLeft, middle - 5, kArrowsWidth, 10),
               foreground(Foreground::secondary, appearance));

    const UiFont font = pickerFont();
    const QString title = currentTitle();
    // The same sum as in sizeHint taken backwards: a width of 94 leaves 60 for the title, and a
    // longer one is elided.
    const double room = width() - 2 * kPadding - kArrowsGap - kArrowsWidth;
    const QString shown = QFontMetricsF(font.font()).elidedText(title, Qt::ElideRight, room);
    const double w = textWidth(shown, font);
    const double left = rtl ? width() - kPadding - w : kPadding;
    // Centres the line's height on the plate: with an ascent of 12 and a line height of 16, the
    // baseline lies 4 below the middle and the line reaches 8 either way.
    const double baseline = middle + (ascent(font) - (lineHeight(font) - ascent(font))) / 2;
    drawText(painter, QPointF(left, baseline), shown, font, foreground(Foreground::primary, appearance));
}

}  // namespace platform::ui
