/*
 * Paints the weather card, the section captions and frames, and the permission prompts with
 * QPainter. Size hints and painting use the same fonts, gaps and insets, so a number changed in
 * one has to change in the other. The weather card keeps a WeatherCard value; parts() turns it
 * into rectangles and cut texts for the current size, and paintEvent() draws from that result.
 * Both buttons pass a click on to the callback given at construction. The layout direction is read
 * each time something is placed or painted.
 */
#include "panel/BriselBarParts.h"

#include "panel/TilePainting.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using tilePainting::Align;

namespace {

const UiFont kPlaceFont{12.5, FontWeight::semibold};
const UiFont kTemperatureFont{30, FontWeight::medium};
const UiFont kConditionFont{11};
const UiFont kHighLowFont{10};
constexpr double kConditionGlyph = 19;
constexpr double kLocationGlyph = 8;
// The card's row keeps at least this between its columns; the place row this between text and glyph.
constexpr double kColumnSpacing = 8;
constexpr double kGlyphSpacing = 3;

double glyphLine(double points) { return lineHeight(UiFont{points}); }

// The 1 is the gap between the two lines. parts() puts the temperature at the place's height + 1,
// so both have to change together.
double leftColumnHeight() { return lineHeight(kPlaceFont) + 1 + lineHeight(kTemperatureFont); }

// The high and low add one line and another gap of 1. sizeHint() and parts() both pass whether
// that line exists, which keeps the column centred in a card sized for it.
double rightColumnHeight(bool highLow) {
    double h = glyphLine(kConditionGlyph) + 1 + lineHeight(kConditionFont);
    if (highLow) h += 1 + lineHeight(kHighLowFont);
    return h;
}

}  // namespace

// Painting reads the stored card; the button's own text holds just the place, with its '&'
// escaped. onClick is called without a test, so it has to hold a callable.
WeatherHeaderView::WeatherHeaderView(const WeatherCard& card, std::function<void()> onClick, QWidget* parent)
    : QAbstractButton(parent), shown(card) {
    setObjectName(QStringLiteral("weatherHeader"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(escapeMnemonic(card.place));
    new PointingHandOnHover(this);
    connect(this, &QAbstractButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
}

void WeatherHeaderView::setCard(const WeatherCard& card) {
    if (card == shown) return;
    // True in both directions, when the high and low appear and when they vanish, since either can
    // change the size hint. The vertical policy is fixed, so the layout takes the height from the
    // hint and has to be told to ask again. Other changes need a repaint only.
    const bool taller = card.highLow.has_value() != shown.highLow.has_value();
    shown = card;
    setText(escapeMnemonic(card.place));
    if (taller) updateGeometry();
    update();
}

QSize WeatherHeaderView::sizeHint() const {
    // The taller column decides the height. The 20 is the 10 above and the 10 below that parts()
    // takes off again, and the 24 in the width stands for the column's margins of 12 on each side
    // in BriselBarView.
    const double content = std::max(leftColumnHeight(), rightColumnHeight(shown.highLow.has_value()));
    return QSize(BriselBarView::width - 24, static_cast<int>(std::ceil(content + 20)));
}

// Nothing is cached: the result holds for the size, direction and card at the time of the call and
// is stale after any of them changes.
WeatherHeaderParts WeatherHeaderView::parts() const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = QRectF(rect()).adjusted(13, 10, -13, -10);
    WeatherHeaderParts parts;
    // A rectangle of `width` at the leading or the trailing edge of the card's inner part.
    const auto atEdge = [&](bool leading, double width, double top, double height) {
        // Left when exactly one of the two flags is set: leading in a left-to-right layout,
        // trailing in a right-to-left one. Leading with rtl set gives true != true, so the
        // rectangle ends at the right edge.
        const bool left = leading != rtl;
        return QRectF(left ? inner.left() : inner.right() - width, top, width, height);
    };

    // The trailing column as wide as its widest line, at most half the card; the leading one the rest.
    const double glyphExtent = symbolExtent(kConditionGlyph);
    double trailingNeed = std::max(glyphExtent, textWidth(shown.condition, kConditionFont));
    if (shown.highLow) trailingNeed = std::max(trailingNeed, textWidth(*shown.highLow, kHighLowFont));
    // With 276 points inside, a need of 60 gives columns of 60 and 208 with 8 between them; a need
    // of 200 is capped at 138 and leaves 130.
    const double trailingWidth = std::min(trailingNeed, inner.width() / 2);
    const double leadingWidth = std::max(0.0, inner.width() - trailingWidth - kColumnSpacing);

    // Leading column: the place and its glyph above the temperature, centred vertically.
    const double leftTop = inner.center().y() - leftColumnHeight() / 2;
    const double placeH = lineHeight(kPlaceFont);
    const double extent = symbolExtent(kLocationGlyph);
    // The glyph and its gap come off before the text is cut, so a long place name cannot push the
    // glyph into the trailing column. The max keeps the width from going negative in a very narrow
    // card.
    parts.placeText =
        tilePainting::elided(shown.place, kPlaceFont, std::max(0.0, leadingWidth - kGlyphSpacing - extent));
    tilePainting::LeadingRow placeRow(inner, rtl);
    // Measured after the cut, so the glyph that comes next in the row follows the visible text and
    // not the column's end.
    parts.place = placeRow.next(textWidth(parts.placeText, kPlaceFont), leftTop, placeH);
    parts.location = placeRow.next(extent, leftTop + (placeH - extent) / 2, extent, kGlyphSpacing);
    parts.temperatureText = tilePainting::elided(shown.temperature, kTemperatureFont, leadingWidth);
    parts.temperature = atEdge(true, textWidth(parts.temperatureText, kTemperatureFont), leftTop + placeH + 1,
                               lineHeight(kTemperatureFont));

    // Trailing column, trailing-aligned: the condition glyph, its text and today's high and low.
    const double rightTop = inner.center().y() - rightColumnHeight(shown.highLow.has_value()) / 2;
    const double glyphH = glyphLine(kConditionGlyph);
    // Half the difference between line height and glyph centres the glyph in its line. The
    // condition's text then starts below the line height, as rightColumnHeight() counts it.
    parts.conditionGlyph = atEdge(false, glyphExtent, rightTop + (glyphH - glyphExtent) / 2, glyphExtent);
    double y = rightTop + glyphH + 1;
    parts.conditionText = tilePainting::elided(shown.condition, kConditionFont, trailingWidth);
    parts.condition =
        atEdge(false, textWidth(parts.conditionText, kConditionFont), y, lineHeight(kConditionFont));
    y += lineHeight(kConditionFont) + 1;
    // Without a high and low the rectangle stays unset, which is what paintEvent() tests before
    // drawing that line.
    if (shown.highLow) {
        parts.highLowText = tilePainting::elided(*shown.highLow, kHighLowFont, trailingWidth);
        parts.highLow =
            atEdge(false, textWidth(parts.highLowText, kHighLowFont), y, lineHeight(kHighLowFont));
    }
    return parts;
}

void WeatherHeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF card = QRectF(rect());
    // From the top-leading corner to the bottom-trailing one.
    QLinearGradient gradient(rtl ? card.topRight() : card.topLeft(),
                             rtl ? card.bottomLeft() : card.bottomRight());
    gradient.setColorAt(0, rgb(0.2, 0.4, 0.7));
    gradient.setColorAt(1, rgb(0.1, 0.22, 0.42));
    fillContinuousRoundedRect(painter, card, 16, gradient);

    // The card is always dark: its texts take the dark appearance's foreground to stay readable.
    const QColor primary = foreground(Foreground::primary, Appearance::dark);
    const QColor secondary = foreground(Foreground::secondary, Appearance::dark);
    const WeatherHeaderParts shownParts = parts();
    tilePainting::drawLine(painter, shownParts.place, shownParts.placeText, kPlaceFont, primary,
                           Align::leading, rtl);
    drawSymbol(painter, shownParts.location, QStringLiteral("location.fill"), kLocationGlyph,
               FontWeight::regular, secondary);
    tilePainting::drawLine(painter, shownParts.temperature, shownParts.temperatureText, kTemperatureFont,
                           primary, Align::leading, rtl);
    drawSymbol(painter, shownParts.conditionGlyph, shown.symbol, kConditionGlyph, FontWeight::regular,
               primary, SymbolRendering::multicolor);
    tilePainting::drawLine(painter, shownParts.condition, shownParts.conditionText, kConditionFont, secondary,
                           Align::trailing, rtl);
    if (shownParts.highLow) {
        tilePainting::drawLine(painter, *shownParts.highLow, shownParts.highLowText, kHighLowFont, secondary,
                               Align::trailing, rtl);
    }
}

// The capitals are what is stored, so text() returns them and the size hint measures exactly the
// painted string.
SectionCaption::SectionCaption(const QString& title, QWidget* parent)
    : QWidget(parent), caption(title.toUpper()) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {
const UiFont kCaptionFont{10, FontWeight::semibold, FontDesign::standard, 0.4};
}

QSize SectionCaption::sizeHint() const {
    // Rounded up, since a width cut to whole pixels could clip the last letter.
    return QSize(static_cast<int>(std::ceil(textWidth(caption, kCaptionFont))),
                 static_cast<int>(std::ceil(lineHeight(kCaptionFont))));
}

void SectionCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    tilePainting::drawLine(painter, QRectF(rect()), caption, kCaptionFont, foreground(Foreground::secondary),
                           Align::leading, layoutDirection() == Qt::RightToLeft);
}

// The padding belongs to the widget and not to its layout: a layout with zero margins set on this
// frame still starts inside the inset.
SectionFrame::SectionFrame(TileStyle style, QWidget* parent) : QWidget(parent) {
    const int i = inset(style);
    setContentsMargins(i, i, i, i);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int SectionFrame::inset(TileStyle style) {
    // Without a default label, compilers that check enum switches can report a style added later.
    // Such a style would get 8.
    switch (style) {
        case TileStyle::strip:
            return 6;
        case TileStyle::grid:
            return 7;
        case TileStyle::dashboard:
        case TileStyle::capsules:
            break;
    }
    return 8;
}

void SectionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole rectangle, margins included, so the tint shows as a border around the tiles.
    fillContinuousRoundedRect(painter, QRectF(rect()), 17, primaryColor(0.05));
}

namespace {
const UiFont kPromptFont = textStyle(TextStyle::caption);
constexpr double kPromptSymbol = 10;
}  // namespace

// topInset is blank space above the drawn button, part of the widget's height. As in the weather
// card, onClick has to hold a callable.
PromptButton::PromptButton(const QString& title, const QString& symbol, double topInset,
                           std::function<void()> onClick, QWidget* parent)
    : QAbstractButton(parent), title(title), symbol(symbol), topInset(topInset) {
    // The button's own text reads '&' as a mnemonic; the title is drawn as it stands.
    setText(escapeMnemonic(title));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new PointingHandOnHover(this);
    connect(this, &QAbstractButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
}

QSize PromptButton::sizeHint() const {
    // The 4 is the gap between symbol and title that paintEvent() passes to its row.
    const double width = symbolExtent(kPromptSymbol) + 4 + textWidth(title, kPromptFont);
    const double height = std::max(lineHeight(kPromptFont), symbolExtent(kPromptSymbol)) + topInset;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

// Takes the inset off again that sizeHint() added, cut to whole pixels: an inset of 2 moves the
// top down by 2 and leaves the bottom where it is.
QRect PromptButton::buttonRect() const { return rect().adjusted(0, static_cast<int>(topInset), 0, 0); }

void PromptButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QColor color = systemColor(SystemColor::blue);
    if (isDown()) color = withOpacity(color, 0.6);
    const QRectF area = QRectF(buttonRect());
    tilePainting::LeadingRow row(area, rtl);
    const double extent = symbolExtent(kPromptSymbol);
    drawSymbol(painter, row.next(extent, area.center().y() - extent / 2, extent), symbol, kPromptSymbol,
               FontWeight::regular, color);
    // The title as it stands: the button's own text has its '&' doubled against mnemonics.
    const double w = textWidth(title, kPromptFont);
    // In a widget narrower than its hint the title gets what is left beside the symbol and the
    // gap.
    tilePainting::drawLine(painter,
                           row.next(std::min(w, area.width() - extent - 4), area.top(), area.height(), 4),
                           title, kPromptFont, color, Align::leading, rtl);
}
