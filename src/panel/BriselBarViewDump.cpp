// The panel's content as a desktop script's dump shows it: every text as shown, every frame in global
// coordinates.

#include "panel/BriselBarView.h"
#include "panel/BriselBarParts.h"

#include <QJsonArray>

namespace {

// An absent text becomes an explicit null, so the key stays in the object and a reader can tell it
// from an empty string.
QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// The order is x, y, width, height.
QJsonArray frameOf(const QRectF& rect) { return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}; }

// The value a tile shows in its look, as shown.
QJsonValue shownValue(const PanelTileView& tile) {
    // Tiles without a figure give null, while a figure that has no whole percentage gives a dash.
    const auto value = tile.statValue();
    if (!value) return QJsonValue(QJsonValue::Null);
    const auto whole = wholePercent(*value);
    if (!whole) return QStringLiteral("–");
    // The grid writes the percent sign directly after the number, the other looks put a space
    // between: 42 becomes "42%" or "42 %".
    switch (tile.look()) {
        case TileLook::grid:
            return QString::number(*whole) + QStringLiteral("%");
        case TileLook::ring:
        case TileLook::strip:
        case TileLook::plainCapsule:
        case TileLook::tintedCapsule:
        case TileLook::valueGlyph:
            break;
    }
    return QString::number(*whole) + QStringLiteral(" %");
}

// The second line or trailing text a look shows.
QJsonValue shownSubtitle(const PanelTileView& tile) {
    // Ring, value glyph and grid have no second line and report null even if the tile holds a
    // subtitle. The strip reports its trailing text instead of the subtitle.
    switch (tile.look()) {
        case TileLook::ring:
        case TileLook::valueGlyph:
        case TileLook::grid:
            return QJsonValue(QJsonValue::Null);
        case TileLook::strip:
            return optionalText(tile.stripTrailing());
        case TileLook::plainCapsule:
        case TileLook::tintedCapsule:
            break;
    }
    return optionalText(tile.subtitleText());
}

// The names are part of the dump's output: plainCapsule is written as "capsule", and strip is
// handled by the final return.
QString lookName(TileLook look) {
    switch (look) {
        case TileLook::ring:
            return QStringLiteral("ring");
        case TileLook::plainCapsule:
            return QStringLiteral("capsule");
        case TileLook::tintedCapsule:
            return QStringLiteral("tintedCapsule");
        case TileLook::valueGlyph:
            return QStringLiteral("valueGlyph");
        case TileLook::grid:
            return QStringLiteral("grid");
        case TileLook::strip:
            break;
    }
    return QStringLiteral("strip");
}

}  // namespace

// Reads the widgets of the last rebuild and not the models, so a change still waiting for its
// evaluation does not appear yet. The conversion to global coordinates is left to the caller, who
// receives a widget and a rectangle in that widget's own coordinates.
QJsonObject BriselBarView::description(
    const std::function<QRectF(const QWidget*, const QRect&)>& toGlobal) const {
    QJsonObject out;
    out[QStringLiteral("style")] = toString(tileStyle);
    // The cast gives null for a missing header as well, which leads to the null entry below.
    if (const auto* card = qobject_cast<const WeatherHeaderView*>(header.data())) {
        const WeatherCard& shown = card->card();
        out[QStringLiteral("header")] = QJsonObject{
            {QStringLiteral("place"), shown.place},
            {QStringLiteral("temperature"), shown.temperature},
            {QStringLiteral("symbol"), shown.symbol},
            {QStringLiteral("condition"), shown.condition},
            {QStringLiteral("highLow"), optionalText(shown.highLow)},
            {QStringLiteral("frame"), frameOf(toGlobal(card, card->rect()))},
        };
    } else {
        out[QStringLiteral("header")] = QJsonValue(QJsonValue::Null);
    }
    QJsonArray sections;
    for (const auto& [title, tiles] : sectionTiles) {
        QJsonArray shownTiles;
        for (const PanelTileView* tile : tiles) {
            const auto symbol = tile->symbol();
            // A captured image takes the symbol's place, so the symbol is reported only for tiles
            // without one.
            const bool drawsImage = tile->itemImage().has_value();
            shownTiles.append(QJsonObject{
                {QStringLiteral("key"), tileIdentity(tile->content())},
                {QStringLiteral("title"), tile->titleText()},
                {QStringLiteral("subtitle"), shownSubtitle(*tile)},
                {QStringLiteral("value"), shownValue(*tile)},
                {QStringLiteral("symbol"), drawsImage ? QJsonValue(QJsonValue::Null) : optionalText(symbol)},
                {QStringLiteral("look"), lookName(tile->look())},
                {QStringLiteral("frame"), frameOf(toGlobal(tile, tile->tileRect()))},
            });
        }
        // Titles are stored as given and raised to capitals here, to match the caption above the
        // section.
        sections.append(
            QJsonObject{{QStringLiteral("title"), title.toUpper()}, {QStringLiteral("tiles"), shownTiles}});
    }
    out[QStringLiteral("sections")] = sections;
    QJsonArray shownButtons;
    for (const QWidget* widget : buttons) {
        // The static cast holds because rebuild() puts nothing but PromptButton objects into this
        // list.
        const auto* button = static_cast<const PromptButton*>(widget);
        shownButtons.append(
            QJsonObject{{QStringLiteral("title"), button->titleText()},
                        {QStringLiteral("symbol"), button->symbolName()},
                        {QStringLiteral("frame"), frameOf(toGlobal(button, button->buttonRect()))}});
    }
    out[QStringLiteral("buttons")] = shownButtons;
    return out;
}
