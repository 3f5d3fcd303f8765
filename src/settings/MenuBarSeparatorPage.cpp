/*
 * Lays out two boxes with a button each, a card of system tile switches and a card of detected
 * items. The constructor makes everything except the detected rows and leaves the texts out; draw
 * fills in texts and switch states and ends with drawDetected, which fits those rows to the
 * scanner's list. Tile switches write a hidden flag directly, while a placement chosen in a
 * detected row goes through choosePlacement with the preferences and the status bar link. Tile
 * rows are paired with their table by index, and detected rows with the scanned items likewise, so
 * the order has to agree on both sides.
 */
#include "settings/MenuBarSeparatorPage.h"

#include "base/Localization.h"
#include "base/Preferences.h"
#include "engines/ScannerModel.h"
#include "platform/api/ServiceSlot.h"
#include "platform/api/Workspace.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MarkdownLabel.h"
#include "platform/ui/Symbols.h"
#include "platform/ui/TabOrder.h"
#include "settings/DetectedItemRow.h"
#include "settings/FlexibleSpace.h"
#include "settings/KeyedRows.h"
#include "settings/LeadingAlignment.h"
#include "settings/PlacementChoice.h"
#include "settings/PushButton.h"
#include "settings/SettingsCard.h"
#include "settings/SettingsGroupBox.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsWindowController.h"
#include "settings/StatusBarLink.h"
#include "settings/SwitchRow.h"
#include "settings/SymbolLabel.h"
#include "settings/SymbolView.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QUrl>
#include <QVBoxLayout>

using namespace platform::ui;

const QString MenuBarSeparatorPage::controlCenterSettings =
    QStringLiteral("x-apple.systempreferences:com.apple.ControlCenter-Settings.extension");

namespace {
constexpr int kPageSpacing = 12;
constexpr int kBoxSpacing = 8;
constexpr int kBoxPadding = 6;
constexpr int kHeaderSpacing = 6;
constexpr int kPlaceholderHeight = 120;

TextLabel* makePlaceholder(QWidget* parent) {
    auto* label = new TextLabel(TextStyle::callout, Foreground::secondary, true, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(kPlaceholderHeight);
    label->setSizePolicy(settingsLook::wideWrappingPolicy());
    return label;
}

}  // namespace

MenuBarSeparatorPage::MenuBarSeparatorPage(const SettingsEnvironment& env, QWidget* parent)
    : MenuBarPage(parent), environment(env) {
    setObjectName(QStringLiteral("separatorPage"));
    auto* page = new QVBoxLayout(this);
    page->setSpacing(kPageSpacing);

    help = new SymbolLabel(QStringLiteral("hand.draw"), TextStyle::callout, Foreground::primary, true, this);
    page->addWidget(help);

    // Made without a parent, since makeBox moves it into its box. Font, wrapping, alignment and
    // colour are set one by one here; the TextLabel used in the second box receives its style,
    // colour and wrapping flag in its constructor.
    arrangeDescription = new MarkdownLabel(QString(), nullptr);
    arrangeDescription->setFont(textStyle(TextStyle::callout).font());
    arrangeDescription->setWordWrap(true);
    // The aligner stays attached to the label, so the text also changes sides when the layout
    // direction changes later.
    settingsLook::alignToLeadingEdge(arrangeDescription);
    {
        // palette() gives a constant reference, so a copy is changed and set back; the other
        // colours stay as they were.
        QPalette p = arrangeDescription->palette();
        p.setColor(QPalette::WindowText, foreground(Foreground::secondary));
        arrangeDescription->setPalette(p);
    }
    // makeBox creates the title and the button and stores them in the two members passed by
    // reference. Neither may be used before this call, which is why the symbol and the click are
    // set up after it.
    page->addWidget(makeBox(arrangeTitle, arrangeDescription, arrangeButton, QStringLiteral("arrange")));
    arrangeButton->setSymbol(QStringLiteral("arrow.left.and.right"));
    connect(arrangeButton, &QAbstractButton::clicked, this, [this] { startArranging(); });

    spaceDescription = new TextLabel(TextStyle::callout, Foreground::secondary, true);
    QWidget* spaceBox =
        makeBox(spaceTitle, spaceDescription, spaceButton, QStringLiteral("openControlCenter"));
    spaceButton->setSymbol(QStringLiteral("switch.2"));
    spaceHint = new TextLabel(TextStyle::caption, Foreground::secondary, true);
    // The hint is appended after makeBox has added its widgets, so it stands below the button. The
    // cast holds because makeBox always returns a SettingsGroupBox.
    static_cast<SettingsGroupBox*>(spaceBox)->content()->addWidget(spaceHint);
    page->addWidget(spaceBox);
    connect(spaceButton, &QAbstractButton::clicked, this, [] {
        const QUrl url(controlCenterSettings);
        // Without an installed workspace, or with a link that does not parse, the click does
        // nothing.
        if (url.isValid() && platform::Workspace::isInstalled()) platform::Workspace::shared().open(url);
    });

    tilesHeader = new TextLabel(TextStyle::headline, Foreground::primary, true, this);
    page->addWidget(tilesHeader);
    tilesCard = new SettingsCard(SettingsCard::Look::card, this);
    tilesCard->setObjectName(QStringLiteral("systemTiles"));
    Preferences& prefs = environment.prefs;
    // One row per table entry, in table order. draw walks the same table and uses its index for
    // tileRows, so no entry may be skipped or reordered here.
    for (const MenuBarTab::SysRow& entry : MenuBarTab::systemRows()) {
        // The callback keeps its own copy of the key and does not depend on the loop's entry. The
        // stored flag means hidden, hence the negation: switching a tile off stores true.
        auto* row = new SwitchRow(SettingsRow::Title::wraps, defaultSpacerMinimum,
                                  QStringLiteral("systemTile.") + entry.key,
                                  [&prefs, key = entry.key](bool on) { prefs.setItemHidden(key, !on); });
        row->icon()->setSymbol(entry.symbol, SettingsRow::symbolSize, Foreground::secondary);
        tilesCard->addRow(row);
        tileRows.push_back(row);
    }
    page->addWidget(tilesCard);

    auto* header = new QHBoxLayout();
    header->setSpacing(kHeaderSpacing);
    detectedHeader = new TextLabel(TextStyle::headline, Foreground::primary, false, this);
    header->addWidget(detectedHeader);
    addFlexibleSpace(header);
    const UiFont caption = textStyle(TextStyle::caption);
    // The cast drops the fraction and the added 1 makes up for it, so the square is never smaller
    // than the symbol: an extent of 13.4 becomes 13 and then 14, and an extent of exactly 13 also
    // becomes 14.
    auto* refreshIcon = new SymbolView(QSize(static_cast<int>(symbolExtent(caption.size)) + 1,
                                             static_cast<int>(symbolExtent(caption.size)) + 1),
                                       this);
    refreshIcon->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"), caption.size,
                           Foreground::secondary);
    header->addWidget(refreshIcon);
    autoUpdated = new TextLabel(TextStyle::caption, Foreground::secondary, false, this);
    header->addWidget(autoUpdated);
    page->addLayout(header);

    selectHelp = new TextLabel(TextStyle::callout, Foreground::secondary, true, this);
    page->addWidget(selectHelp);

    // Placeholder and card are both in the layout, and drawDetected shows exactly one of them.
    emptyPlaceholder = makePlaceholder(this);
    emptyPlaceholder->setObjectName(QStringLiteral("detectedEmpty"));
    page->addWidget(emptyPlaceholder);
    detectedCard = new SettingsCard(SettingsCard::Look::card, this);
    detectedCard->setObjectName(QStringLiteral("detectedItems"));
    page->addWidget(detectedCard);
    page->addStretch(1);
}

// Builds a box with title, description and button from top to bottom and hands the new title and
// button back through the reference parameters. The name goes to the button as it is and to the
// box with a suffix: "arrange" names the button "arrange" and the box "arrangeBox".
QWidget* MenuBarSeparatorPage::makeBox(TextLabel*& title, QWidget* description, PushButton*& button,
                                       const QString& name) {
    auto* box = new SettingsGroupBox(kBoxPadding, kBoxSpacing, this);
    box->setObjectName(name + QStringLiteral("Box"));
    title = new TextLabel(TextStyle::headline, Foreground::primary, true, box);
    box->content()->addWidget(title);
    // The description comes from the caller without a parent; from here on the box owns it.
    description->setParent(box);
    box->content()->addWidget(description);
    button = new PushButton(PushButton::Size::large, box);
    button->setObjectName(name);
    // The alignment keeps the button at its own width on the leading side; without it the layout
    // would stretch the button across the box.
    box->content()->addWidget(button, 0, Qt::AlignLeading);
    return box;
}

void MenuBarSeparatorPage::startArranging() {
    // The window closes first (which returns the program to the accessory policy); arrange mode then
    // shows its overlay.
    SettingsWindowController::closeWindowIfMade();
    StatusBarLink::shared().enterArrangeMode();
}

// Can be called again at any time: it creates no fixed widget and only sets texts and states.
// Detected rows are the exception, as drawDetected may make new ones.
void MenuBarSeparatorPage::draw() {
    Preferences& prefs = environment.prefs;
    help->setShownText(L(QStringLiteral("menubar.help")));
    arrangeTitle->setShownText(L(QStringLiteral("menubar.arrange.title")));
    // The translated description is looked up once more in the main table, as the view framework does
    // with a text key, and its inline Markdown is rendered.
    const QString markdown = frameworkText(L(QStringLiteral("menubar.arrange.desc")));
    // The Markdown is set only when the text differs, so a redraw in the same language leaves the
    // label untouched.
    if (arrangeDescription->markdown() != markdown) arrangeDescription->setMarkdown(markdown);
    arrangeButton->setTitle(L(QStringLiteral("menubar.arrange.button")));
    spaceTitle->setShownText(L(QStringLiteral("menubar.space.title")));
    spaceDescription->setShownText(L(QStringLiteral("menubar.space.desc")));
    spaceButton->setTitle(L(QStringLiteral("menubar.space.button")));
    spaceHint->setShownText(L(QStringLiteral("menubar.space.hint")));
    tilesHeader->setShownText(L(QStringLiteral("menubar.systemItems")));
    const auto& table = MenuBarTab::systemRows();
    // tileRows was filled from this same table in the constructor, so index i names the same tile
    // in both.
    for (size_t i = 0; i < table.size(); ++i) {
        tileRows[i]->setTitle(L(table[i].labelKey));
        tileRows[i]->setOn(!prefs.isItemHidden(table[i].key));
    }
    detectedHeader->setShownText(L(QStringLiteral("menubar.detected")));
    autoUpdated->setShownText(L(QStringLiteral("menubar.autoupdated")));
    selectHelp->setShownText(L(QStringLiteral("menubar.selectHelp")));
    emptyPlaceholder->setShownText(L(QStringLiteral("menubar.empty")));
    drawDetected();
}

// Chooses between placeholder and card, fits the rows to the scanned items by key, then shows each
// item in its row. The fitting has to come first, because the final loop takes the row at the
// item's own index.
void MenuBarSeparatorPage::drawDetected() {
    const std::vector<BarItem>& items = environment.scanner.detected();
    emptyPlaceholder->setVisible(items.empty());
    detectedCard->setVisible(!items.empty());

    QStringList keys;
    for (const BarItem& item : items) keys << item.key;
    // Without a value in the result the present rows stay as they are, and they must then already
    // stand for the keys in the same order.
    const auto rearranged = rowsForKeys(
        rows, keys, [](const DetectedItemRow* row) { return row->key(); },
        [this](const QString& key) {
            // The row passes its key along with the choice, so the callback captures only the page
            // and reads the preferences through it when a choice is made.
            return new DetectedItemRow(key, [this](const QString& chosenKey, ItemPlacement chosen) {
                choosePlacement(environment.prefs, StatusBarLink::shared(), chosenKey, chosen);
            });
        });
    if (rearranged) {
        rows = *rearranged;
        detectedCard->setRows(std::vector<QWidget*>(rows.begin(), rows.end()));
        // Tab follows the rows' new order, not the order they were made in.
        orderTabStops(this);
    }
    // The three titles are translated once per draw and shared by all rows, in the order bar,
    // panel, off.
    const QStringList titles{L(QStringLiteral("menubar.place.bar")), L(QStringLiteral("menubar.place.panel")),
                             L(QStringLiteral("menubar.place.off"))};
    for (size_t i = 0; i < items.size(); ++i) {
        // The placement is read from the preferences by key at every draw, so a row shows the
        // stored choice and not a state of its own.
        rows[i]->showItem(items[i], environment.prefs.placement(items[i].key), titles);
    }
}

QJsonArray MenuBarSeparatorPage::describeRows() const {
    QJsonArray out;
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("help")},
                           {QStringLiteral("text"), help->text()},
                           {QStringLiteral("symbol"), help->symbolName()}});
    // Both boxes describe their button through this helper, so the two objects have the same
    // fields.
    const auto button = [](const PushButton* b) {
        return QJsonObject{{QStringLiteral("name"), b->objectName()},
                           {QStringLiteral("text"), b->title()},
                           {QStringLiteral("symbol"), b->symbol()}};
    };
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("box")},
                           {QStringLiteral("title"), arrangeTitle->text()},
                           {QStringLiteral("text"), arrangeDescription->markdown()},
                           {QStringLiteral("button"), button(arrangeButton)}});
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("box")},
                           {QStringLiteral("title"), spaceTitle->text()},
                           {QStringLiteral("text"), spaceDescription->text()},
                           {QStringLiteral("button"), button(spaceButton)},
                           {QStringLiteral("hint"), spaceHint->text()}});
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("header")},
                           {QStringLiteral("text"), tilesHeader->text()}});
    QJsonArray tiles;
    for (const SwitchRow* row : tileRows) tiles.append(row->describe());
    out.append(tilesCard->describe(tiles));
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("header")},
                           {QStringLiteral("text"), detectedHeader->text()},
                           {QStringLiteral("note"), autoUpdated->text()}});
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("text")},
                           {QStringLiteral("text"), selectHelp->text()}});
    // Decided by the rows made in the last draw and not by the scanner's current list, so the
    // result agrees with the other texts, which are also read from the widgets.
    if (rows.empty()) {
        out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("empty")},
                               {QStringLiteral("text"), emptyPlaceholder->text()}});
    } else {
        QJsonArray detected;
        for (const DetectedItemRow* row : rows) detected.append(row->describe());
        out.append(detectedCard->describe(detected));
    }
    return out;
}
