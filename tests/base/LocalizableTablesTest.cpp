// Checks every language's "Localizable" table as the program ships it: it parses whole, holds every key
// the interface shows, keeps each text's conversions, and keeps the rules that the panel's naming and
// grouping rely on.

#include "base/Languages.h"

#include "platform/api/Bundle.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QStringList kKeys{
    "about.opensource",
    "about.version",
    "app.tagline",
    "bar.apple",
    "bar.grant",
    "bar.grantAX",
    "general.autoRehide",
    "general.enableAlwaysHidden",
    "general.launchAtLogin",
    "general.launchAtLoginNote",
    "general.rehideAfter",
    "general.revealOnHover",
    "general.seconds",
    "general.showSystemTiles",
    "general.showWeather",
    "language.note",
    "language.pick",
    "language.restart",
    "language.system",
    "menu.about",
    "menu.alwaysHidden",
    "menu.hide",
    "menu.quit",
    "menu.settings",
    "menu.show",
    "menubar.arrange.button",
    "menubar.arrange.desc",
    "menubar.arrange.title",
    "menubar.autoupdated",
    "menubar.detected",
    "menubar.empty",
    "menubar.engine.apps",
    "menubar.engine.appsNote",
    "menubar.engine.empty",
    "menubar.engine.help",
    "menubar.engine.inputNote",
    "menubar.engine.rescan",
    "menubar.engine.system",
    "menubar.help",
    "menubar.place.bar",
    "menubar.place.off",
    "menubar.place.panel",
    "menubar.selectHelp",
    "menubar.space.button",
    "menubar.space.desc",
    "menubar.space.hint",
    "menubar.space.title",
    "menubar.systemItems",
    "sysitem.battery",
    "sysitem.bluetooth",
    "sysitem.clock",
    "sysitem.controlCenter",
    "sysitem.cpu",
    "sysitem.disk",
    "sysitem.displays",
    "sysitem.inputmenu",
    "sysitem.keyboard",
    "sysitem.network",
    "sysitem.nowplaying",
    "sysitem.ram",
    "sysitem.screenMirror",
    "sysitem.volume",
    "sysitem.wifi",
    "tab.about",
    "tab.general",
    "tab.language",
    "tab.menubar",
};

// Texts the view framework looks up under their own (German) wording. Every table but the German one
// translates the high/low line; the arrange overlay's texts are optional.
const QString kHighLow = QString::fromUtf8("H: %lld°  T: %lld°");
const QString kOverlayInstruction = QString::fromUtf8(
    "Halte **⌘** und ziehe die Icons, die **immer sichtbar** bleiben sollen, **rechts** neben Brisels "
    "Markierung. Alles **links** davon wird ausgeblendet.");
const QStringList kFrameworkKeys{kHighLow,
                                 QString::fromUtf8("Menüleiste anordnen"),
                                 kOverlayInstruction,
                                 "links = versteckt",
                                 "rechts = sichtbar",
                                 "Fertig"};

// Keys a table must never carry: the empty key, bare-number formats that would catch every number of
// their kind, product names, and the fixed literals that never pass through a lookup.
const QStringList kForbiddenKeys{
    "",
    "%lld",
    "%lld%",
    "%lld %",
    "%lld%%",
    "%lld %%",
    "Brisel",
    "Spotlight",
    "Apps",
    "System",
    "Wetter",
    "Netzwerk",
    "Design",
    QString::fromUtf8("Menüleiste anordnen…"),
    "Dashboard (Ringe)",
    "Kapseln",
    "Raster",
    "Leiste",
};

// Labels that become panel item labels: a tile splits its label at the first comma, and an item whose
// label holds one of these words is refused.
const QStringList kItemLabelKeys{"sysitem.wifi", "sysitem.nowplaying", "sysitem.inputmenu"};
const QStringList kRefusedWords{"batterie", "battery", "akku", "wetter", "weather"};

// The conversions of a text, positional indices dropped and sorted, so that a translation may reorder
// its arguments but must keep their kinds. A '%' that starts no conversion counts as one of its own.
QStringList conversions(const QString& text) {
    static const QRegularExpression conversion(
        QStringLiteral("%(?:\\d+\\$)?([-+ #0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|q|z|t|j)?[a-zA-Z@%])?"));
    QStringList found;
    for (const QRegularExpressionMatch& match : conversion.globalMatch(text)) {
        found << (match.captured(1).isEmpty() ? QStringLiteral("<lone %>") : "%" + match.captured(1));
    }
    std::sort(found.begin(), found.end());
    return found;
}

QStringList expectedConversions(const QString& key) {
    if (key == "general.seconds") return {"%lld"};
    if (key == "about.version") return {"%@"};
    if (key == kHighLow) return {"%lld", "%lld"};
    return {};
}

class LocalizableTablesTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        QFile file(":/resources/" + GetParam() + ".lproj/Localizable.strings");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no table for " << GetParam().toStdString();
        table = platform::StringTable::parse(file.readAll());
    }

    QString text(const QString& key) const { return table.value(key).value_or(QString()); }

    platform::StringTable table;
};

TEST_P(LocalizableTablesTest, ParsesWholeAndIsFoundByItsCode) {
    EXPECT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    const std::optional<QString> path = platform::Bundle::main()->pathForResource(GetParam(), "lproj");
    ASSERT_TRUE(path);
    const std::shared_ptr<const platform::Bundle> bundle = platform::Bundle::atPath(*path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->localizedString("tab.general"), text("tab.general"));
}

TEST_P(LocalizableTablesTest, HoldsEveryKeyAndNothingElse) {
    for (const QString& key : kKeys) {
        const std::optional<QString> value = table.value(key);
        EXPECT_TRUE(value && !value->trimmed().isEmpty()) << "missing or empty: " << key.toStdString();
    }
    const QSet<QString> known = QSet<QString>(kKeys.begin(), kKeys.end()) +
                                QSet<QString>(kFrameworkKeys.begin(), kFrameworkKeys.end());
    for (const QString& key : table.keys()) {
        EXPECT_TRUE(known.contains(key)) << "unknown key: " << key.toStdString();
    }
    for (const QString& key : kForbiddenKeys) {
        EXPECT_FALSE(table.value(key)) << "must have no entry: \"" << key.toStdString() << "\"";
    }
}

TEST_P(LocalizableTablesTest, KeepsTheConversionsOfEveryText) {
    for (const QString& key : table.keys()) {
        EXPECT_EQ(conversions(text(key)), expectedConversions(key))
            << key.toStdString() << " = " << text(key).toStdString();
    }
    if (GetParam() != "de") {
        EXPECT_TRUE(table.value(kHighLow)) << "the weather header's high/low line needs an entry";
    }
}

TEST_P(LocalizableTablesTest, KeepsThePanelsNamingRules) {
    for (const QString& key : kItemLabelKeys) {
        const QString label = text(key);
        EXPECT_FALSE(label.contains(u',')) << key.toStdString() << " = " << label.toStdString();
        for (const QString& word : kRefusedWords) {
            EXPECT_FALSE(label.toLower().contains(word)) << key.toStdString() << " = " << label.toStdString();
        }
    }
    // A group's title is its identity; "Apps" and "System" belong to other groups.
    const QString apple = text("bar.apple").trimmed();
    EXPECT_NE(apple.compare("Apps", Qt::CaseInsensitive), 0) << apple.toStdString();
    EXPECT_NE(apple.compare("System", Qt::CaseInsensitive), 0) << apple.toStdString();
}

// Only the arrange description and the overlay's instruction are rendered as Markdown; every other
// text is shown verbatim, where a bold mark would show as two stars.
TEST_P(LocalizableTablesTest, OnlyTheMarkdownTextsCarryBoldMarksAndPairThem) {
    const QStringList markdownKeys{QStringLiteral("menubar.arrange.desc"), kOverlayInstruction};
    for (const QString& key : table.keys()) {
        const qsizetype marks = text(key).count(QStringLiteral("**"));
        if (markdownKeys.contains(key)) {
            EXPECT_EQ(marks % 2, 0) << key.toStdString() << " = " << text(key).toStdString();
        } else {
            EXPECT_EQ(marks, 0) << key.toStdString() << " = " << text(key).toStdString();
        }
    }
}

// The arrange description is looked up once more in the table of the language the program started in,
// under its translated wording: a wording that is one of the framework's own keys would show that key's
// text (another language's) instead.
TEST_P(LocalizableTablesTest, TheArrangeDescriptionIsNoKeyOfTheSecondLookup) {
    const QString description = text(QStringLiteral("menubar.arrange.desc"));
    EXPECT_FALSE(kFrameworkKeys.contains(description)) << description.toStdString();
}

QStringList allCodes() {
    QStringList codes;
    for (const AppLanguage& language : Languages::all()) codes << language.code;
    return codes;
}

std::string testName(const ::testing::TestParamInfo<QString>& info) {
    return QString(info.param).replace('-', '_').toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LocalizableTablesTest, ::testing::ValuesIn(allCodes()), testName);

}  // namespace
