/*
 * Builds the tab once around a single page, picked by the hide mode read in the constructor, and
 * passes drawing and dumping on to that page. Changes in the preferences, the language or the
 * scanner model come back as a later draw(), so a scan started by appeared() shows its result
 * through the scanner's change signal. The two static helpers supply fixed system rows and an icon
 * rule and touch no instance state.
 */
#include "settings/MenuBarTab.h"

#include "base/Languages.h"
#include "base/Preferences.h"
#include "engines/ScannerModel.h"
#include "settings/MenuBarEnginePage.h"
#include "settings/MenuBarSeparatorPage.h"
#include "settings/SettingsPalette.h"
#include "settings/StatusBarLink.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kPagePadding = 20;
}  // namespace

// The table is built on the first call and kept for the rest of the run, so callers may hold on to
// the reference.
const std::vector<MenuBarTab::SysRow>& MenuBarTab::systemRows() {
    static const std::vector<SysRow> rows = {
        {QStringLiteral("sys.cpu"), QStringLiteral("sysitem.cpu"), QStringLiteral("cpu")},
        {QStringLiteral("sys.ram"), QStringLiteral("sysitem.ram"), QStringLiteral("memorychip")},
        {QStringLiteral("sys.disk"), QStringLiteral("sysitem.disk"), QStringLiteral("internaldrive")},
        {QStringLiteral("sys.net"), QStringLiteral("sysitem.network"), QStringLiteral("network")},
        {QStringLiteral("sys.batt"), QStringLiteral("sysitem.battery"), QStringLiteral("battery.100")},
    };
    return rows;
}

// A picture or symbol that is present but empty counts as missing. An item with a null image and
// the symbol "wifi" gets "wifi"; with an empty symbol too it gets one of the generic ones.
MenuBarTab::ItemIcon MenuBarTab::detectedIcon(const BarItem& item) {
    if (item.image && !item.image->isNull()) return ItemIcon{item.image, QString()};
    if (item.symbolName && !item.symbolName->isEmpty()) return ItemIcon{std::nullopt, *item.symbolName};
    return ItemIcon{std::nullopt,
                    item.isApple ? QStringLiteral("gearshape.2") : QStringLiteral("app.dashed")};
}

MenuBarTab::MenuBarTab(const SettingsEnvironment& env, QWidget* parent)
    : SettingsPage(parent), environment(env), engine(env.usesEngine()) {
    setObjectName(QStringLiteral("menubarTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("menubarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll view is no stop for Tab: it follows the focus to the control that takes it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setStyleSheet(
        settingsLook::scrollBarStyle(platform::ui::currentAppearance()));
    if (engine) {
        content = new MenuBarEnginePage(environment);
    } else {
        content = new MenuBarSeparatorPage(environment);
    }
    content->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    // The scroll area takes ownership of the page, which was made without a parent.
    scroll->setWidget(content);
    // Setting the scroll view's page turns its background filling on; the page stays clear so that the
    // tab box's tint shows through, as on the other tabs.
    content->setAutoFillBackground(false);
    column->addWidget(scroll);

    redrawOn(&environment.prefs, &Preferences::changed);
    redrawOn(&environment.lang, &LanguageManager::changed);
    redrawOn(&environment.scanner, &ScannerModel::changed);
}

void MenuBarTab::draw() { content->draw(); }

QJsonArray MenuBarTab::describeRows() const { return content->describeRows(); }

// The page is not drawn from here. Engine mode scans at each appearance and returns before the
// capture pass, which belongs to separator mode alone.
void MenuBarTab::appeared() {
    if (engine) {
        environment.scanner.refreshMenuBarAppsInBackground();
        return;
    }
    // Once items are known, coming back to the tab starts no further pass.
    if (environment.scanner.detected().empty()) StatusBarLink::shared().refreshDetected();
}
