/*
 * Shows a switch for each scanned application, for each known system item and for Spotlight. The
 * constructor makes the fixed widgets and the system rows once; draw fills in texts and states,
 * then calls drawApps, which fits the application rows to the scanner's current list. Switches
 * write to the preferences through their callbacks, while the rescan button only asks the scanner
 * for a new list. In the application list, row and entry are paired by index, so the rows must be
 * fitted before they are drawn.
 */
#include "settings/MenuBarEnginePage.h"

#include "base/Localization.h"
#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "engines/ScannerModel.h"
#include "platform/ui/TabOrder.h"
#include "settings/FlexibleSpace.h"
#include "settings/KeyedRows.h"
#include "settings/MenuBarAppRow.h"
#include "settings/PushButton.h"
#include "settings/SettingsCard.h"
#include "settings/SettingsPalette.h"
#include "settings/SwitchRow.h"
#include "settings/SymbolLabel.h"
#include "settings/SymbolView.h"
#include "settings/SystemItemRow.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonObject>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
constexpr int kPageSpacing = 12;
constexpr int kHeaderSpacing = 6;
constexpr int kPlaceholderHeight = 120;
constexpr int kSystemHeaderTopPadding = 4;

TextLabel* makeNote(QWidget* parent) {
    return new TextLabel(TextStyle::caption, Foreground::secondary, true, parent);
}

}  // namespace

MenuBarEnginePage::MenuBarEnginePage(const SettingsEnvironment& env, QWidget* parent)
    : MenuBarPage(parent), environment(env) {
    setObjectName(QStringLiteral("enginePage"));
    auto* page = new QVBoxLayout(this);
    page->setSpacing(kPageSpacing);
    // The spotlight callback below captures this reference, so the preferences object has to live
    // as long as the switch.
    Preferences& prefs = environment.prefs;

    help = new SymbolLabel(QStringLiteral("eye.slash"), TextStyle::callout, Foreground::primary, true, this);
    page->addWidget(help);

    auto* header = new QHBoxLayout();
    header->setSpacing(kHeaderSpacing);
    appsHeader = new TextLabel(TextStyle::headline, Foreground::primary, false, this);
    header->addWidget(appsHeader);
    addFlexibleSpace(header);
    rescan = new PushButton(PushButton::Size::small, this);
    rescan->setObjectName(QStringLiteral("rescan"));
    rescan->setSymbol(QStringLiteral("arrow.clockwise"));
    header->addWidget(rescan);
    page->addLayout(header);
    // The click changes no row itself. The rows follow the scanner's list the next time drawApps
    // runs.
    connect(rescan, &QAbstractButton::clicked, this,
            [this] { environment.scanner.refreshMenuBarAppsInBackground(); });

    // The placeholder and the card after it share one place on the page: drawApps shows exactly
    // one of them, depending on whether the list is empty.
    appsEmpty = new TextLabel(TextStyle::callout, Foreground::secondary, true, this);
    appsEmpty->setObjectName(QStringLiteral("appsEmpty"));
    appsEmpty->setAlignment(Qt::AlignCenter);
    appsEmpty->setMinimumHeight(kPlaceholderHeight);
    appsEmpty->setSizePolicy(settingsLook::wideWrappingPolicy());
    page->addWidget(appsEmpty);
    appsCard = new SettingsCard(SettingsCard::Look::card, this);
    appsCard->setObjectName(QStringLiteral("menuBarApps"));
    page->addWidget(appsCard);
    appsNote = makeNote(this);
    page->addWidget(appsNote);

    systemHeader = new TextLabel(TextStyle::headline, Foreground::primary, true, this);
    systemHeader->setContentsMargins(0, kSystemHeaderTopPadding, 0, 0);
    page->addWidget(systemHeader);
    systemCard = new SettingsCard(SettingsCard::Look::card, this);
    systemCard->setObjectName(QStringLiteral("systemItems"));
    // These rows are made once, in the order of the engine's table, and kept for the life of the
    // page. The vector keeps them reachable for draw and describeRows.
    for (const MenuBarHideEngine::SystemItem& item : MenuBarHideEngine::knownSystemItems()) {
        auto* row = new SystemItemRow(item, prefs);
        systemCard->addRow(row);
        systemRows.push_back(row);
    }
    // The preference says hidden while the switch says visible, so the value is negated here and
    // again in draw. Switching on stores false, which draw reads back as on; dropping only one of
    // the two negations would make the switch show the opposite of what was chosen.
    spotlight = new SwitchRow(SettingsRow::Title::oneLine, defaultSpacerMinimum, QStringLiteral("spotlight"),
                              [&prefs](bool on) { prefs.setHideSpotlight(!on); });
    spotlight->icon()->setSymbol(QStringLiteral("magnifyingglass"), SettingsRow::symbolSize,
                                 Foreground::secondary);
    systemCard->addRow(spotlight);
    page->addWidget(systemCard);
    inputNote = makeNote(this);
    page->addWidget(inputNote);
    page->addStretch(1);
}

void MenuBarEnginePage::draw() {
    Preferences& prefs = environment.prefs;
    help->setShownText(L(QStringLiteral("menubar.engine.help")));
    appsHeader->setShownText(L(QStringLiteral("menubar.engine.apps")));
    rescan->setTitle(L(QStringLiteral("menubar.engine.rescan")));
    appsEmpty->setShownText(L(QStringLiteral("menubar.engine.empty")));
    appsNote->setShownText(L(QStringLiteral("menubar.engine.appsNote")));
    systemHeader->setShownText(L(QStringLiteral("menubar.engine.system")));
    for (SystemItemRow* row : systemRows) row->draw();
    // "Spotlight" is the view framework's own text, not one of ours.
    spotlight->setTitle(frameworkText(QStringLiteral("Spotlight")));
    spotlight->setOn(!prefs.hideSpotlight());
    inputNote->setShownText(L(QStringLiteral("menubar.engine.inputNote")));
    drawApps();
}

// Works in three steps: choose between placeholder and card, bring the rows into line with the
// scanned list, then draw each row with its entry and icon. The last step relies on the second,
// because it indexes the rows by the position of the entry.
void MenuBarEnginePage::drawApps() {
    const std::vector<MenuBarApps::Entry>& apps = environment.scanner.menuBarApps();
    appsEmpty->setVisible(apps.empty());
    appsCard->setVisible(!apps.empty());

    QStringList keys;
    // The keys keep the order of the scanned list, and this order makes row i belong to entry i in
    // the loop below.
    for (const MenuBarApps::Entry& app : apps) keys << app.bundleID;
    // Rows are matched by bundle identifier. A result without a value leaves the present rows in
    // place, and these must then already match the keys one for one.
    const auto rearranged = rowsForKeys(
        appRows, keys, [](const MenuBarAppRow* row) { return row->bundleID(); },
        [this](const QString& bundleID) { return new MenuBarAppRow(bundleID, environment.prefs); });
    if (rearranged) {
        appRows = *rearranged;
        // The card takes plain widgets, so the typed pointers are copied into a vector of the base
        // type; appRows keeps the typed ones for drawing and describing.
        appsCard->setRows(std::vector<QWidget*>(appRows.begin(), appRows.end()));
        // Rows made now stand above the system items made with the page.
        platform::ui::orderTabStops(this);
    }
    // The icons are asked for once per draw and shared by all rows, and not at all when there is
    // no row to show them.
    const QHash<QString, QImage> icons =
        apps.empty() ? QHash<QString, QImage>() : MenuBarAppRow::runningIcons();
    // An identifier without a running application yields a null image from the hash, and the row
    // then falls back to its generic symbol.
    for (size_t i = 0; i < apps.size(); ++i) appRows[i]->draw(apps[i], icons.value(apps[i].bundleID));
}

QJsonArray MenuBarEnginePage::describeRows() const {
    QJsonArray out;
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("help")},
                           {QStringLiteral("text"), help->text()},
                           {QStringLiteral("symbol"), help->symbolName()}});
    out.append(
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("header")},
                    {QStringLiteral("text"), appsHeader->text()},
                    {QStringLiteral("button"), QJsonObject{{QStringLiteral("name"), rescan->objectName()},
                                                           {QStringLiteral("text"), rescan->title()},
                                                           {QStringLiteral("symbol"), rescan->symbol()}}}});
    // The test is on the rows and not on the scanner's list, so the description matches the last
    // draw even if the scanner has found something else since.
    if (appRows.empty()) {
        out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("empty")},
                               {QStringLiteral("text"), appsEmpty->text()}});
    } else {
        QJsonArray rows;
        for (const MenuBarAppRow* row : appRows) rows.append(row->describe());
        out.append(appsCard->describe(rows));
    }
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("note")},
                           {QStringLiteral("text"), appsNote->text()}});
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("header")},
                           {QStringLiteral("text"), systemHeader->text()}});
    QJsonArray system;
    for (const SystemItemRow* row : systemRows) system.append(row->describe());
    // Spotlight comes last, as in the card, where it was added after the system items.
    system.append(spotlight->describe());
    out.append(systemCard->describe(system));
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("note")},
                           {QStringLiteral("text"), inputNote->text()}});
    return out;
}
