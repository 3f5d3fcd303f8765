// The accessibility resolver and item pictures over fake platform services: text fallbacks, the
// owning application, the bounded wait, the preferred actions up the ancestor chain, and the
// permission guards.

#include "engines/AXResolver.h"
#include "engines/ItemCapture.h"
#include "support/FakeAccessibility.h"
#include "support/FakeServicesTest.h"
#include "support/FakeWindowServer.h"
#include "support/FakeWorkspace.h"
#include "support/ScopedService.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

using platform::AXError;
using platform::AXValue;

namespace {

// Checks what AXResolver::resolve and press and ItemCapture::image return, and what they ask of
// the platform. The constructor makes one element, `item`, the answer to hit tests and registers
// its process 321 with the workspace, so resolve can go from a point to an element to an
// application. Tests then change the item's attributes, actions or parents, or the permission
// flags, and call the static functions. Results come from the return value and from the records of
// the fakes, such as `hitTests`, `performed` and `requests`. These records grow from call to call,
// so loops clear them before each round.
class AXResolverTest : public FakeServicesTest {
protected:
    AXResolverTest() {
        item->pid = 321;
        ax.hitElement = item;
        workspace.add(321, QStringLiteral("com.example.notefox"), QStringLiteral("Notefox"));
    }

    // The default initializer runs before the constructor body, which therefore already has an
    // element to write the process into.
    FakeElementRef item = std::make_shared<FakeElement>();
};

// An absent value means the attribute is not set on the element at all, which differs from an
// attribute holding empty text.
struct TitleCase {
    const char* what;
    std::optional<AXValue> title, description, help;
    std::optional<QString> expected;
};

// The order is title, description, help. Empty text and values of another kind are passed over:
// with the title 3.0 and the description "Desc" the result is "Desc", and with an empty title and
// `true` as help there is no title at all.
TEST_F(AXResolverTest, TitleIsTheFirstNonEmptyText) {
    const std::vector<TitleCase> cases = {
        {"title", AXValue{QString("Notes")}, AXValue{QString("Desc")}, AXValue{QString("Help")}, "Notes"},
        {"empty title", AXValue{QString()}, AXValue{QString("Desc")}, AXValue{QString("Help")}, "Desc"},
        {"title of another kind", AXValue{3.0}, AXValue{QString("Desc")}, std::nullopt, "Desc"},
        {"only help", std::nullopt, AXValue{QString()}, AXValue{QString("Help")}, "Help"},
        {"no text at all", AXValue{QString()}, std::nullopt, AXValue{true}, std::nullopt},
    };
    for (const TitleCase& c : cases) {
        // `set` writes only the values present, so without this the title 3.0 of one case would
        // still be on the element in the next, "only help".
        item->attributes.clear();
        auto set = [&](const char* name, const std::optional<AXValue>& value) {
            if (value) item->attributes[QString::fromLatin1(name)] = {AXError::Success, value};
        };
        set("AXTitle", c.title);
        set("AXDescription", c.description);
        set("AXHelp", c.help);
        auto resolved = AXResolver::resolve(111, 12);
        // Stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(resolved.has_value()) << c.what;
        EXPECT_EQ(resolved->title, c.expected) << c.what;
    }
}

TEST_F(AXResolverTest, AFailedAttributeReadCountsAsMissing) {
    // The status decides, not the value: "Stale" is there to be read but comes with a failure, so
    // the search goes on to the help text.
    item->attributes[QStringLiteral("AXTitle")] = {AXError::Failure, AXValue{QString("Stale")}};
    item->setText(QStringLiteral("AXHelp"), QStringLiteral("Help"));
    EXPECT_EQ(AXResolver::resolve(1, 1)->title, QStringLiteral("Help"));
}

TEST_F(AXResolverTest, OwningApplicationByProcess) {
    auto resolved = AXResolver::resolve(111, 12);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->pid, 321);
    EXPECT_EQ(resolved->bundleId, QStringLiteral("com.example.notefox"));
    EXPECT_EQ(resolved->appName, QStringLiteral("Notefox"));
    ASSERT_EQ(ax.hitTests.size(), 1u);
    // The hit test must start at the system-wide element, since the owning application is not
    // known before the answer arrives.
    EXPECT_EQ(ax.hitTests[0].element, ax.systemWideElement.get());
    EXPECT_EQ(ax.hitTests[0].x, 111.0f);
    EXPECT_EQ(ax.hitTests[0].y, 12.0f);
}

// An unknown application is no failure of the whole lookup: the element still resolves and reports
// its process number, and only the bundle identifier and the name stay empty. Process 999 was
// never added to the workspace.
TEST_F(AXResolverTest, NoProcessOrAQuitApplicationGivesNoApplication) {
    for (qint32 pid : {0, 999}) {
        item->pid = pid;
        auto resolved = AXResolver::resolve(111, 12);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->pid, pid);
        EXPECT_FALSE(resolved->bundleId.has_value());
        EXPECT_FALSE(resolved->appName.has_value());
    }
    // The loop leaves the item at process 999, so the 0 below shows that the number from a failed
    // read is dropped.
    item->pidStatus = AXError::Failure;
    EXPECT_EQ(AXResolver::resolve(111, 12)->pid, 0);
}

TEST_F(AXResolverTest, NoElementOrNoPermissionGivesNothing) {
    ax.hitStatus = AXError::NoValue;
    EXPECT_FALSE(AXResolver::resolve(5, 5).has_value());
    ax.hitStatus = AXError::Success;
    // A successful status can still come without an element, and that must also end in no result.
    ax.hitElement = nullptr;
    EXPECT_FALSE(AXResolver::resolve(5, 5).has_value());

    ax.hitElement = item;
    ax.trusted = false;
    // Starts the count anew after the lookups above, so that the final 0 speaks only for the two
    // calls made without permission.
    ax.requests = 0;
    EXPECT_FALSE(AXResolver::resolve(5, 5).has_value());
    EXPECT_FALSE(AXResolver::press(5, 5));
    EXPECT_EQ(ax.requests, 0) << "no accessibility request without permission";
}

// Two elements are asked in turn, the system-wide one for the hit and the item for its details,
// and each needs its own limit.
TEST_F(AXResolverTest, ResolveBoundsEveryWaitForAnApplication) {
    AXResolver::resolve(111, 12);
    EXPECT_FLOAT_EQ(ax.systemWideElement->timeout, 0.25f);
    EXPECT_FLOAT_EQ(item->timeout, 0.25f);
}

// A chain of `depth` ancestors above the item; the top one offers `actions`.
std::vector<FakeElementRef> chain(const FakeElementRef& item, int depth) {
    // `levels[0]` is the item and `levels[depth]` the top. The new elements have no actions yet;
    // callers add them with setActions.
    std::vector<FakeElementRef> levels{item};
    for (int i = 0; i < depth; ++i) {
        auto parent = std::make_shared<FakeElement>();
        levels.back()->setParent(parent);
        levels.push_back(parent);
    }
    return levels;
}

// The preference is the resolver's own and does not follow the order in which an element lists its
// actions. `performed` holds every attempt, including the failed ones, so it shows where the
// search stopped.
TEST_F(AXResolverTest, PressPrefersPressThenShowMenu) {
    struct Case {
        const char* what;
        QStringList offered;
        std::map<QString, AXError> statuses;
        bool expected;
        QStringList performed;
    };
    // In "open and pick last" neither press nor menu is offered, AXOpen answers that it is
    // unsupported, AXPick then succeeds, and AXRaise is never tried. CannotComplete ends the
    // search, so the menu is not opened after a press that may have worked.
    const std::vector<Case> cases = {
        {"press only", {"AXPress"}, {}, true, {"AXPress"}},
        {"menu only", {"AXShowMenu"}, {}, true, {"AXShowMenu"}},
        {"press before menu", {"AXShowMenu", "AXPress"}, {}, true, {"AXPress"}},
        {"cannot complete counts as done",
         {"AXPress", "AXShowMenu"},
         {{"AXPress", AXError::CannotComplete}},
         true,
         {"AXPress"}},
        {"failed press falls back to menu",
         {"AXPress", "AXShowMenu"},
         {{"AXPress", AXError::Failure}},
         true,
         {"AXPress", "AXShowMenu"}},
        {"open and pick last",
         {"AXPick", "AXOpen", "AXRaise"},
         {{"AXOpen", AXError::ActionUnsupported}},
         true,
         {"AXOpen", "AXPick"}},
        {"only unknown actions", {"AXRaise", "AXCancel"}, {}, false, {}},
    };
    for (const Case& c : cases) {
        item->attributes.clear();
        item->setActions(c.offered);
        item->actionStatus = c.statuses;
        ax.performed.clear();
        EXPECT_EQ(AXResolver::press(111, 12), c.expected) << c.what;
        QStringList performed;
        for (const auto& p : ax.performed) {
            EXPECT_EQ(p.element, item.get()) << c.what;
            performed.append(p.action);
        }
        EXPECT_EQ(performed, c.performed) << c.what;
    }
}

// The search covers the item and five ancestors, six elements in all. With the action six levels
// up, nothing may be performed.
TEST_F(AXResolverTest, PressClimbsAtMostFiveAncestors) {
    struct Case {
        int levelsUp;
        bool expected;
    };
    for (const Case& c : {Case{1, true}, Case{5, true}, Case{6, false}}) {
        // Gives the item a new parent each round, which detaches it from the chain of the round
        // before.
        auto levels = chain(item, c.levelsUp);
        levels.back()->setActions({"AXPress"});
        ax.performed.clear();
        EXPECT_EQ(AXResolver::press(111, 12), c.expected) << c.levelsUp;
        if (c.expected) {
            ASSERT_EQ(ax.performed.size(), 1u);
            EXPECT_EQ(ax.performed[0].element, levels.back().get());
        } else {
            EXPECT_TRUE(ax.performed.empty());
        }
    }
}

TEST_F(AXResolverTest, PressStopsAtAParentThatIsNoElement) {
    auto levels = chain(item, 2);
    levels[2]->setActions({"AXPress"});
    // The first answer carries the right parent but a failure status, so following the value alone
    // would reach `levels[2]` and press it.
    const std::vector<FakeElement::Answer> brokenParents = {
        {AXError::Failure, AXValue{platform::AXElementRef(levels[2])}},
        {AXError::Success, AXValue{QString("not an element")}},
        {AXError::Success, std::nullopt},
    };
    for (const auto& broken : brokenParents) {
        levels[1]->attributes[QStringLiteral("AXParent")] = broken;
        EXPECT_FALSE(AXResolver::press(111, 12));
    }
    EXPECT_TRUE(ax.performed.empty());
}

// One entry that is no text spoils the whole list: AXPress stands before the number 1.0 and is
// still not tried. The climb goes on, and the parent's menu action is used.
TEST_F(AXResolverTest, ActionNamesThatAreNoListOfTextsTryNothingAtThatLevel) {
    auto levels = chain(item, 1);
    levels[1]->setActions({"AXShowMenu"});
    item->actionNames = FakeElement::Answer{
        AXError::Success, AXValue{std::vector<AXValue>{AXValue{QString("AXPress")}, AXValue{1.0}}}};
    EXPECT_TRUE(AXResolver::press(111, 12));
    ASSERT_EQ(ax.performed.size(), 1u);
    EXPECT_EQ(ax.performed[0].element, levels[1].get());
}

TEST_F(AXResolverTest, PicturesNeedPermissionAValidNumberAndTwoByTwoPixels) {
    server.setPicture(7, QSize(2, 2));
    // Each of these two pictures is too small in one direction only, so both width and height have
    // to be checked.
    server.setPicture(8, QSize(1, 24));
    server.setPicture(9, QSize(22, 1));
    auto picture = ItemCapture::image(7);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(2, 2));
    EXPECT_EQ(picture->devicePixelRatio(), 1.0);
    ASSERT_FALSE(server.imageRequests.empty());
    EXPECT_EQ(server.imageRequests.back().listOption, 8u);
    EXPECT_EQ(server.imageRequests.back().imageOptions, 17u);

    // Window 10 has no picture. The last number is 2^32 + 7, which cut to 32 bits would be 7 and
    // return that window's picture, so the range must be checked before narrowing.
    for (qint64 window : {qint64(8), qint64(9), qint64(10), qint64(0), qint64(-7), qint64(4294967296ll) + 7})
        EXPECT_FALSE(ItemCapture::image(window).has_value()) << window;

    server.screenRecording = false;
    server.imageRequests.clear();
    EXPECT_FALSE(ItemCapture::image(7).has_value());
    // The permission is checked before the window server is asked, not read from a failed answer.
    EXPECT_TRUE(server.imageRequests.empty());
}

}  // namespace
