// Other applications' stored positions: one entry per scenario, each write keeping the others', and a
// link planted at the file replaced rather than written through.

#include "platform/desktop/DesktopStateFile.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using Positions = std::map<QString, double>;

// Exercises reading and writing of stored positions in a JSON file inside a temporary directory
// that is removed afterwards. Each write names a scenario and gives its full set of positions, and
// a later read of that scenario returns just that set. The second test checks what happens when
// the path is already a symbolic link.
TEST(DesktopStateFileTest, EachScenarioKeepsItsOwnEntry) {
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("state/desktop-state.json"));
    // Neither the file nor its "state" directory exists yet: reading gives an empty map, and the
    // first write has to create both.
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("a")), Positions{});
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("a"), {{QStringLiteral("Notefox"), 120}}));
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("b"), {{QStringLiteral("Postbox"), 80.5}}));
    // Writing "a" again replaces 120 with 240 and has to carry over the entry "b" written in
    // between.
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("a"), {{QStringLiteral("Notefox"), 240}}));
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("a")), (Positions{{QStringLiteral("Notefox"), 240}}));
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("b")), (Positions{{QStringLiteral("Postbox"), 80.5}}));
}

TEST(DesktopStateFileTest, ALinkAtTheFileIsReplacedNotFollowed) {
    QTemporaryDir home;
    const QString victim = home.filePath(QStringLiteral("victim"));
    const QString path = home.filePath(QStringLiteral("desktop-state.json"));
    {
        // The inner scope closes the file, so its content is on disk before the link is made and
        // used.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    ASSERT_TRUE(QFile::link(victim, path));
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("a"), {{QStringLiteral("Notefox"), 120}}));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("a")), (Positions{{QStringLiteral("Notefox"), 120}}));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Had the write gone through the link, Notefox's position would be in here instead of the two
    // bytes put there at the start.
    EXPECT_EQ(file.readAll(), "{}");
}

}  // namespace
}  // namespace platform::desktop
