#include "settings/SystemItemRow.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "settings/SymbolView.h"

namespace {
constexpr int kSpacerMinimum = 8;
constexpr double kSymbolSize = 13;
}  // namespace

SystemItemRow::SystemItemRow(const MenuBarHideEngine::SystemItem& systemItem, Preferences& preferences,
                             QWidget* parent)
    : SwitchRow(
          Title::oneLine, kSpacerMinimum, QStringLiteral("systemItem.%1").arg(systemItem.id),
          [&preferences, id = systemItem.id](bool on) { preferences.setSystemItemHidden(id, !on); }, parent),
      item(systemItem),
      prefs(preferences) {
    icon()->setSymbol(item.symbol, kSymbolSize, platform::ui::Foreground::secondary);
}

void SystemItemRow::draw() {
    setTitle(L(item.labelKey));
    setOn(!prefs.isSystemItemHidden(item.id));
}
