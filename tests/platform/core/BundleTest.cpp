/*
 * Checks what a bundle answers about itself: its identity, icon, resource paths, language and
 * localized strings. Some tests ask the program's own bundle under :/resources, others write a
 * folder into a QTemporaryDir and open it with Bundle::atPath. Expected texts for shipped
 * languages come from parsing the same strings file directly with StringTable, so a reworded
 * translation needs no change here. The last test reads from several threads while the shared
 * pointer to the current bundle is swapped.
 */
#include "platform/api/Bundle.h"

#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using platform::Bundle;
using platform::StringTable;
using testSupport::LogCapture;

namespace {

// The parent folders are made first because QFile::open creates a file but no folders. A failed
// ASSERT leaves this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(contents);
}

// Reads the table past Bundle, so the lookup under test is compared with an independent reading.
// An EXPECT is used because ASSERT macros need a function that returns void.
StringTable resourceTable(const QString& code) {
    QFile file(QStringLiteral(":/resources/%1.lproj/Localizable.strings").arg(code));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
    return StringTable::parse(file.readAll());
}

}  // namespace

TEST(BundleTest, TheMainBundleDescribesTheProgram) {
    const auto main = Bundle::main();
    ASSERT_TRUE(main);
    // Shared pointers compare by address, so each call has to hand out the same object, not an
    // equal one.
    EXPECT_EQ(main, Bundle::main());
    EXPECT_EQ(main->identifier(), QStringLiteral("de.kalvun.Brisel"));
    EXPECT_EQ(main->name(), QStringLiteral("Brisel"));
    EXPECT_EQ(main->shortVersionString(), QStringLiteral(BRISEL_VERSION));
    EXPECT_EQ(main->path(), QStringLiteral(":/resources"));
    EXPECT_FALSE(main->icon().isNull());
    for (const char* code : {"en", "de", "fr", "pt-BR"})
        EXPECT_TRUE(main->localizations().contains(code)) << code;
    // The tests run with LANG=C.UTF-8 and no stored language.
    EXPECT_EQ(main->language(), QStringLiteral("en"));
}

// The program's icon is its one drawing, resources/AppIcon.svg, which the installed icons are made from
// too; a bundle's own picture comes before its drawing.
TEST(BundleTest, TheIconIsTheBundlesPictureElseItsDrawing) {
    const QImage main = Bundle::main()->icon();
    ASSERT_EQ(main.size(), QSize(128, 128));
    const QColor face = main.pixelColor(64, 20);
    EXPECT_TRUE(face.blue() > 0xe0 && face.red() < 0x60 && face.alpha() == 255)
        << "the face's blue, near its top";
    EXPECT_EQ(main.pixelColor(2, 2).alpha(), 0) << "the corners stay clear";
    EXPECT_EQ(main.pixelColor(64, 42), QColor(Qt::white)) << "the first bar";

    QFile drawing(QStringLiteral(":/resources/AppIcon.svg"));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray svg = drawing.readAll();
    // At 16 by 16 the picture cannot be mistaken for the 128 by 128 drawing, so the icon's size
    // alone tells which source was used.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));

    struct Case {
        bool withPicture;
        bool withDrawing;
        QSize size;
    };
    // With both files the picture wins (16), with the drawing alone it is rendered at 128, and
    // with neither the icon is a null image, whose size is 0 by 0.
    for (const Case& c :
         {Case{true, true, {16, 16}}, Case{false, true, {128, 128}}, Case{false, false, {0, 0}}}) {
        QTemporaryDir dir;
        if (c.withPicture) writeFile(dir.path() + "/AppIcon.png", png);
        if (c.withDrawing) writeFile(dir.path() + "/AppIcon.svg", svg);
        const QImage icon = Bundle::atPath(dir.path())->icon();
        EXPECT_EQ(icon.size(), c.size) << c.withPicture << c.withDrawing;
        if (c.withDrawing && !c.withPicture) {
            EXPECT_EQ(icon, main);
        }
    }
}

TEST(BundleTest, FindsLanguageFoldersAndLooksUpTheirTables) {
    const auto main = Bundle::main();
    EXPECT_EQ(main->pathForResource("de", "lproj"), QStringLiteral(":/resources/de.lproj"));
    EXPECT_EQ(main->pathForResource("pt-BR", "lproj"), QStringLiteral(":/resources/pt-BR.lproj"));
    EXPECT_FALSE(main->pathForResource("xx", "lproj"));
    EXPECT_FALSE(main->pathForResource("", "lproj"));

    // Opened directly, a language folder is a bundle of its own and answers with that folder's
    // language.
    const auto german = Bundle::atPath(*main->pathForResource("de", "lproj"));
    ASSERT_TRUE(german);
    EXPECT_EQ(german->language(), QStringLiteral("de"));
    const StringTable table = resourceTable("de");
    ASSERT_TRUE(table.value("menu.quit"));
    EXPECT_EQ(german->localizedString("menu.quit"), *table.value("menu.quit"));
    EXPECT_NE(german->localizedString("menu.quit"), main->localizedString("menu.quit"));
    EXPECT_EQ(main->localizedString("menu.quit"), *resourceTable("en").value("menu.quit"));
}

TEST(BundleTest, AMissingKeyOrTableFallsBackToTheValueOrTheKey) {
    const auto main = Bundle::main();
    EXPECT_EQ(main->localizedString("no.such.key"), QStringLiteral("no.such.key"));
    EXPECT_EQ(main->localizedString("no.such.key", "fallback"), QStringLiteral("fallback"));
    // The default table does hold menu.quit, yet naming a missing table does not fall back to it:
    // with no value given, the key comes back.
    EXPECT_EQ(main->localizedString("menu.quit", QString(), "NoSuchTable"), QStringLiteral("menu.quit"));
    EXPECT_FALSE(Bundle::atPath("/no/such/folder"));
    EXPECT_FALSE(Bundle::atPath(QString()));
}

TEST(BundleTest, EveryShippedTableParsesWhole) {
    for (const QString& code : Bundle::main()->localizations()) {
        // A language folder may come without this table; it is skipped rather than counted as a
        // failure.
        if (!QFile::exists(QStringLiteral(":/resources/%1.lproj/Localizable.strings").arg(code))) continue;
        const StringTable table = resourceTable(code);
        EXPECT_TRUE(table.error().isEmpty()) << code.toStdString() << ": " << table.error().toStdString();
        EXPECT_GT(table.size(), 0) << code.toStdString();
    }
}

TEST(BundleTest, ABundleAtAFolderReadsItsNamedTables) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/fr.lproj/Localizable.strings", R"("hello" = "Bonjour";)");
    writeFile(dir.path() + "/fr.lproj/Other.strings", R"("hello" = "Salut";)");
    writeFile(dir.path() + "/fr.lproj/picture.png", "not really");
    const auto bundle = Bundle::atPath(dir.path() + "/fr.lproj");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->localizedString("hello"), QStringLiteral("Bonjour"));
    EXPECT_EQ(bundle->localizedString("hello", QString(), "Other"), QStringLiteral("Salut"));
    EXPECT_EQ(bundle->pathForResource("picture", "png"), dir.path() + "/fr.lproj/picture.png");
    EXPECT_TRUE(bundle->identifier().isEmpty());
    EXPECT_FALSE(bundle->shortVersionString());

    // A folder holding language folders reads the one that fits, else English.
    writeFile(dir.path() + "/en.lproj/Localizable.strings", R"("hello" = "Hello";)");
    const auto root = Bundle::atPath(dir.path());
    ASSERT_TRUE(root);
    // fr.lproj was written first, so the expected order is by name, not by creation.
    EXPECT_EQ(root->localizations(), QStringList({"en", "fr"}));
    EXPECT_EQ(root->language(), QStringLiteral("en"));
    EXPECT_EQ(root->localizedString("hello"), QStringLiteral("Hello"));
    EXPECT_EQ(root->pathForResource("fr", "lproj"), dir.path() + "/fr.lproj");
}

TEST(BundleTest, AMalformedTableKeepsItsEarlyEntriesAndIsReportedOnce) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/de.lproj/Localizable.strings";
    writeFile(file, "\"one\" = \"eins\";\n\"two\" = \"zwei\"\n\"three\" = \"drei\";\n");
    LogCapture log;
    const auto bundle = Bundle::atPath(dir.path() + "/de.lproj");
    EXPECT_EQ(bundle->localizedString("one"), QStringLiteral("eins"));
    EXPECT_EQ(bundle->localizedString("three"), QStringLiteral("three"));
    EXPECT_EQ(bundle->localizedString("two"), QStringLiteral("two"));
    // Three lookups went to the broken table, but the message may appear once.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines()[0].contains(file));
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("line 2")));
}

TEST(BundleTest, LookupsWhileTheActiveBundleIsSwapped) {
    const auto main = Bundle::main();
    std::vector<std::shared_ptr<const Bundle>> bundles{main};
    for (const char* code : {"de", "fr", "es"}) {
        if (auto path = main->pathForResource(code, "lproj")) bundles.push_back(Bundle::atPath(*path));
    }
    ASSERT_GE(bundles.size(), 2u);
    QStringList valid;
    for (const auto& bundle : bundles) valid << bundle->localizedString("menu.quit");

    // The way a caller keeps the active bundle: a shared pointer swapped under its own lock.
    std::mutex activeMutex;
    std::shared_ptr<const Bundle> active = main;
    // The lock covers just the copy of the pointer. The lookup then runs unlocked, and the copy
    // keeps its bundle alive even if the writer replaces it meanwhile.
    auto current = [&] {
        std::lock_guard lock(activeMutex);
        return active;
    };

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const QString text = current()->localizedString("menu.quit");
                // A swap may fall between any two reads, so a reader cannot know which language to
                // expect; a text from the list is right, and anything else is counted.
                if (!valid.contains(text)) wrong.fetch_add(1);
                if (current()->localizedString("no.such.key") != QStringLiteral("no.such.key"))
                    wrong.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Fresh bundles too, so that their tables are parsed while others read.
        auto next =
            i % 3 == 0 ? Bundle::atPath(bundles[i % bundles.size()]->path()) : bundles[i % bundles.size()];
        if (!next) next = main;
        std::lock_guard lock(activeMutex);
        active = std::move(next);
    }
    done.store(true);
    // The threads hold references to locals of this test and must end before those go; the count
    // is read after that, when no reader can still add to it.
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}
