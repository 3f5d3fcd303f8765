// Other applications' stored positions: one entry per scenario, each write keeping the others', and a
// link planted at the file replaced rather than written through.

#include "platform/desktop/DesktopStateFile.h"
#include "support/PlantedLink.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using Positions = std::map<QString, double>;

// Reading before the file exists gives an empty map, not a failure, and the first write also
// creates the missing state folder. The second write for a replaces 120 with 240 and leaves b at
// 80.5, so a write must merge with what the file already holds.
TEST(DesktopStateFileTest, EachScenarioKeepsItsOwnEntry) {
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("state/desktop-state.json"));
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("a")), Positions{});
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("a"), {{QStringLiteral("Notefox"), 120}}));
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("b"), {{QStringLiteral("Postbox"), 80.5}}));
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("a"), {{QStringLiteral("Notefox"), 240}}));
    // The extra parentheses are needed because the macro would split its arguments at the commas
    // inside the braces.
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("a")), (Positions{{QStringLiteral("Notefox"), 240}}));
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("b")), (Positions{{QStringLiteral("Postbox"), 80.5}}));
}

TEST(DesktopStateFileTest, ALinkAtTheFileIsReplacedNotFollowed) {
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("desktop-state.json"));
    const testSupport::PlantedLink link(path, home.filePath(QStringLiteral("victim")), "{}");
    // Without this check the test could pass with no link in place. Afterwards the path must be a
    // regular file that holds the new entry, and the link's target must be untouched.
    ASSERT_TRUE(link.isPlanted());
    ASSERT_TRUE(writeStoredPositions(path, QStringLiteral("a"), {{QStringLiteral("Notefox"), 120}}));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readStoredPositions(path, QStringLiteral("a")), (Positions{{QStringLiteral("Notefox"), 120}}));
    EXPECT_FALSE(link.followed());
}

}  // namespace
}  // namespace platform::desktop
