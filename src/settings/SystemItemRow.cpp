/*
 * Ties one item's switch to its stored hidden flag, inverted both ways: switching off stores true,
 * and a stored true draws the switch off.
 */
#include "settings/SystemItemRow.h"

#include "base/Localization.h"
#include "base/Preferences.h"
#include "settings/FlexibleSpace.h"
#include "settings/SymbolView.h"

// The writer captures the parameters because the base is built before `item` and `prefs`;
// `preferences` must outlive the row.
SystemItemRow::SystemItemRow(const MenuBarHideEngine::SystemItem& systemItem, Preferences& preferences,
                             QWidget* parent)
    : SwitchRow(
          Title::oneLine, defaultSpacerMinimum, QStringLiteral("systemItem.%1").arg(systemItem.id),
          [&preferences, id = systemItem.id](bool on) { preferences.setSystemItemHidden(id, !on); }, parent),
      item(systemItem),
      prefs(preferences) {
    icon()->setSymbol(item.symbol, SettingsRow::symbolSize, platform::ui::Foreground::secondary);
}

void SystemItemRow::draw() {
    setTitle(L(item.labelKey));
    setOn(!prefs.isSystemItemHidden(item.id));
}
