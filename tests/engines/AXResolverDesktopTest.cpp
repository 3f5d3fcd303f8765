// The resolver, the press and item pictures on the simulated desktop: texts as the scenario gives
// them, an item that answers no process, an application that does not answer, "cannot complete"
// counted as done, and pictures without permission or off display.

#include "engines/AXResolver.h"
#include "engines/ItemCapture.h"
#include "support/QtPrinters.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Each item stands for one case. The first four vary which texts are present, empty, null or of
// the wrong kind; NoPid belongs to no process; Busy reports a non-success status for its action;
// and Wide takes so much room that Hidden is pushed off the display. Stuckapp is a separate
// application, so that its silence can be told apart from the answers of the first.
const char* kItems = R"({
  "applications": [
    { "name": "Texts", "bundleId": "com.example.texts", "localizedName": "Texts App", "policy": "accessory",
      "items": [
        { "name": "TitleItem", "position": 100, "title": "Title", "description": "Description" },
        { "name": "DescItem", "position": 130, "title": "", "description": "Description", "help": "Help" },
        { "name": "HelpItem", "position": 160, "title": null, "description": 5, "help": "Help" },
        { "name": "NoText", "position": 190, "title": ["x"] },
        { "name": "NoPid", "position": 220, "title": "Lonely", "pid": 0 },
        { "name": "Busy", "position": 250, "actions": ["AXPress", "AXShowMenu"], "actionStatus": -25204 },
        { "name": "Wide", "position": 280, "width": 1100 },
        { "name": "Hidden", "position": 310 }
      ] },
    { "name": "Stuckapp", "bundleId": "com.example.stuck", "policy": "accessory", "responsive": false,
      "items": [ { "name": "StuckItem", "position": 0, "title": "Stuck" } ] }
  ]
})";

class AXResolverDesktopTest : public ::testing::Test {
protected:
    // Positions come from the model's current layout instead of the scenario's numbers, because
    // items are placed according to their widths.
    QPointF centre(const QString& name) {
        for (const auto& item : desk.model().barItems()) {
            if (item.name == name) return QPointF(item.x + item.width / 2, item.height / 2);
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so a point still has to be
        // returned.
        ADD_FAILURE() << "no item " << name.toStdString();
        return {};
    }
    std::optional<ResolvedItem> resolve(const QString& name) {
        const QPointF at = centre(name);
        return AXResolver::resolve(at.x(), at.y());
    }

    // googletest builds a new fixture for each test, so a permission withdrawn in one test is
    // granted again in the next.
    TestDesktop desk{kItems};
};

TEST_F(AXResolverDesktopTest, TextsAndApplication) {
    // The first usable text wins, in the order title, description, help. DescItem's empty title is
    // passed over, HelpItem's null title and numeric description both are, and NoText's list is
    // not a text, which leaves no title at all.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"TitleItem", "Title"}, {"DescItem", "Description"}, {"HelpItem", "Help"}, {"NoText", std::nullopt}};
    for (const auto& [name, title] : cases) {
        auto resolved = resolve(name);
        // This has to be fatal, since the optional is dereferenced right below.
        ASSERT_TRUE(resolved.has_value()) << name.toStdString();
        EXPECT_EQ(resolved->title, title) << name.toStdString();
        EXPECT_EQ(resolved->bundleId, QStringLiteral("com.example.texts"));
        EXPECT_EQ(resolved->appName, QStringLiteral("Texts App"));
        EXPECT_GT(resolved->pid, 0);
    }
}

// A missing process does not spoil the result: the title is still delivered, and only the
// application's name and bundle id, which depend on the process, stay empty.
TEST_F(AXResolverDesktopTest, AnItemThatAnswersNoProcess) {
    auto resolved = resolve("NoPid");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->title, QStringLiteral("Lonely"));
    EXPECT_EQ(resolved->pid, 0);
    EXPECT_FALSE(resolved->bundleId.has_value());
    EXPECT_FALSE(resolved->appName.has_value());
}

TEST_F(AXResolverDesktopTest, AnApplicationThatDoesNotAnswerHoldsTheCallerAQuarterSecond) {
    const double start = platform::clock::monotonic();
    EXPECT_FALSE(resolve("StuckItem").has_value());
    // The time is read from the platform's clock, and the tolerance of a millionth of a second
    // demands a wait of a quarter second exactly.
    EXPECT_NEAR(platform::clock::monotonic() - start, 0.25, 1e-6);
    EXPECT_TRUE(resolve("TitleItem").has_value()) << "others still answer";
}

TEST_F(AXResolverDesktopTest, CannotCompleteCountsAsDone) {
    const QPointF at = centre("Busy");
    // The item's action reports the scenario's error status, yet press returns true. False remains
    // for a point where there is nothing to press.
    EXPECT_TRUE(AXResolver::press(at.x(), at.y()));
    EXPECT_FALSE(AXResolver::press(5, 5)) << "nothing there";
}

TEST_F(AXResolverDesktopTest, PicturesOnlyOnDisplayAndWithPermission) {
    std::optional<platform::desktop::StatusItemRecord> hidden, shown;
    for (const auto& item : desk.model().barItems()) {
        if (item.name == "Hidden") hidden = item;
        if (item.name == "TitleItem") shown = item;
    }
    // Both records are dereferenced below, so a missing item must end the test here.
    ASSERT_TRUE(hidden && shown);
    // The layout is a precondition: if Hidden were on the display, the missing picture further
    // down would prove nothing.
    ASSERT_FALSE(hidden->onDisplay) << "pushed left by the wide item";
    ASSERT_TRUE(shown->onDisplay);
    auto picture = ItemCapture::image(shown->window);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(22, 24));
    EXPECT_FALSE(ItemCapture::image(hidden->window).has_value());

    // The same window gave a picture a moment ago, so the permission is the only thing that can
    // explain the empty result.
    desk.model().setScreenRecording(false);
    EXPECT_FALSE(ItemCapture::image(shown->window).has_value());
}

TEST_F(AXResolverDesktopTest, NothingWithoutAccessibility) {
    desk.model().setAccessibility(false);
    EXPECT_FALSE(resolve("TitleItem").has_value());
    // centre reads the model directly and needs no accessibility permission, so the point is valid
    // and the refusal comes from press itself.
    const QPointF at = centre("TitleItem");
    EXPECT_FALSE(AXResolver::press(at.x(), at.y()));
}

}  // namespace
