/*
 * Binds one item key to a placement picker. `showItem` pushes label, icon, option titles and
 * stored placement into the widgets without reporting a choice; a user's choice travels the other
 * way, from the picker's tag through `placementFromString` to the callback, together with the
 * row's key.
 */
#include "settings/DetectedItemRow.h"

#include "base/Preferences.h"
#include "platform/ui/Colors.h"
#include "settings/ChoicePicker.h"
#include "settings/FlexibleSpace.h"
#include "settings/MenuBarTab.h"
#include "settings/PlacementChoice.h"
#include "settings/SymbolView.h"

#include <QJsonArray>
#include <QSignalBlocker>

#include <array>

namespace {
// The order ties options to titles: `titles[0]` names bar, `titles[1]` panel and `titles[2]` off,
// so callers must pass titles in this order.
const std::array<ItemPlacement, 3> kOptions{ItemPlacement::bar, ItemPlacement::panel, ItemPlacement::off};
}  // namespace

QString DetectedItemRow::pickerName(const QString& key) {
    QString name = QStringLiteral("placement.") + key;
    // Every kind of white space is replaced: the key "My App" gives "placement.My_App".
    for (QChar& c : name) {
        if (c.isSpace()) c = u'_';
    }
    return name;
}

DetectedItemRow::DetectedItemRow(const QString& key,
                                 std::function<void(const QString&, ItemPlacement)> choose, QWidget* parent)
    : SettingsRow(Title::oneLine, defaultSpacerMinimum, new ChoicePicker(), parent), itemKey(key) {
    // The cast holds because the constructor hands the base a ChoicePicker as its trailing widget.
    placementPicker = static_cast<ChoicePicker*>(trailing());
    placementPicker->setObjectName(pickerName(key));
    connect(placementPicker, &ChoicePicker::activated, this,
            [this, choose = std::move(choose)](const QString& tag) {
                // A tag that names no placement is dropped, and nothing is stored.
                if (const std::optional<ItemPlacement> chosen = placementFromString(tag))
                    choose(itemKey, *chosen);
            });
}

void DetectedItemRow::showItem(const BarItem& item, ItemPlacement placement,
                               const QStringList& optionTitles) {
    setTitle(item.label);
    const MenuBarTab::ItemIcon look = MenuBarTab::detectedIcon(item);
    if (look.image) {
        icon()->setImage(*look.image);
    } else {
        icon()->setSymbol(look.symbol, SettingsRow::symbolSize, platform::ui::Foreground::secondary);
    }
    // Segments are rebuilt only when the titles differ, as after a language switch. A missing
    // title gives an empty segment text, but the tag stays right.
    if (optionTitles != titles) {
        titles = optionTitles;
        std::vector<platform::ui::SegmentedPicker::Segment> segments;
        for (size_t i = 0; i < kOptions.size(); ++i) {
            segments.push_back({titles.value(static_cast<qsizetype>(i)), QString(), toString(kOptions[i])});
        }
        placementPicker->setSegments(segments);
    }
    // Showing the stored placement must not come back as a choice and be written again.
    const QSignalBlocker quiet(placementPicker);
    placementPicker->setSelection(toString(placement));
}

QJsonObject DetectedItemRow::describe() const {
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("placement")},
                       {QStringLiteral("name"), placementPicker->objectName()},
                       {QStringLiteral("key"), itemKey},
                       {QStringLiteral("text"), title()},
                       {QStringLiteral("icon"), icon()->description()},
                       {QStringLiteral("placement"), placementPicker->selection()},
                       {QStringLiteral("options"), QJsonArray::fromStringList(titles)}};
}
