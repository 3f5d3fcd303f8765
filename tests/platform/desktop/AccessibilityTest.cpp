// Accessibility on the simulated desktop: hits only on display, attributes of every kind, parents,
// actions, the owning process, application elements with their extras menu bar, messaging timeouts and
// an application that does not answer.

#include "platform/api/Accessibility.h"
#include "platform/api/Application.h"
#include "platform/api/Defaults.h"
#include "platform/api/StatusBar.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// Each application covers one kind of answer: Notefox has ordinary and odd attributes, Stuck does
// not respond, NoExtras and OddExtras have no extras menu bar or one of the wrong kind, and
// Failing reports an error for its action. The tests find items through these names and pids, so a
// change here has to be followed there. No application may get pid 999, which one test uses as
// unknown.
const char* const kApps = R"({"applications":[
  {"name":"Notefox","bundleId":"com.example.notefox","pid":601,"items":[
    {"width":22,"title":"Notefox, 2 notes","description":"","help":7,"actions":["AXPress","AXShowMenu"],
     "menu":["New Note","Quit Notefox"]},
    {"name":"Second","width":22,"title":null,"description":["a"],"pid":0,"actions":[],"actionStatus":-25206}]},
  {"name":"Stuck","bundleId":"com.example.stuck","pid":602,"responsive":false,"items":[{"width":22,"title":"S"}]},
  {"name":"NoExtras","pid":603,"extrasMenuBar":"missing","items":[{"width":22}]},
  {"name":"OddExtras","pid":604,"extrasMenuBar":"wrongKind","items":[]},
  {"name":"Failing","pid":605,"items":[{"width":22,"actionStatus":-25204}]}]})";

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { desk = std::make_unique<TestDesktop>(kApps); }
    Accessibility& ax() { return Accessibility::shared(); }
    // Finds an item's element as a client would, by a point on the screen. The point is 5 to the
    // right of the item's left edge, inside even a 22 wide item, so the item has to be on display
    // and its application responsive.
    AXElementRef at(const StatusItemRecord& item) {
        AXElementRef out;
        EXPECT_EQ(ax().elementAtPosition(ax().systemWide(), float(item.x + 5), 12, out), AXError::Success);
        return out;
    }
    // Checks the status and hands back the value, so a test states the expected error and, with
    // EXPECT_FALSE around the call, also that no value came with it.
    std::optional<AXValue> attribute(const AXElementRef& element, const char* name, AXError expected) {
        std::optional<AXValue> out;
        EXPECT_EQ(ax().copyAttributeValue(element, name, out), expected) << name;
        return out;
    }
    std::unique_ptr<TestDesktop> desk;
};

TEST_F(AccessibilityTest, AttributesAsTheScenarioGivesThem) {
    const auto element = at(desk->item("Notefox").value());
    ASSERT_TRUE(element);
    EXPECT_EQ(*attribute(element, "AXTitle", AXError::Success)->text(), "Notefox, 2 notes");
    EXPECT_EQ(*attribute(element, "AXDescription", AXError::Success)->text(), "");
    const auto help = attribute(element, "AXHelp", AXError::Success);
    // A number in the scenario arrives as a double, so a client cannot assume that help is text.
    EXPECT_TRUE(std::holds_alternative<double>(help->data)) << "a value of another kind";
    EXPECT_EQ(*attribute(element, "AXRole", AXError::Success)->text(), "AXMenuBarItem");

    const auto second = at(desk->item("Notefox", "Second").value());
    // A null in the scenario means the attribute exists without a value (NoValue), while a key
    // left out, as for AXHelp below, means it is not supported.
    EXPECT_FALSE(attribute(second, "AXTitle", AXError::NoValue));
    EXPECT_TRUE(attribute(second, "AXDescription", AXError::Success)->list());
    EXPECT_FALSE(attribute(second, "AXHelp", AXError::AttributeUnsupported)) << "missing";
    qint32 pid = 0;
    // The item's own pid of 0 takes precedence over the application's 601 and makes the request
    // fail.
    EXPECT_EQ(ax().getPid(second, pid), AXError::Failure);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(ax().getPid(element, pid), AXError::Success);
    EXPECT_EQ(pid, 601);
}

TEST_F(AccessibilityTest, HitsOnlyOnDisplay) {
    AXElementRef out;
    EXPECT_EQ(ax().elementAtPosition(ax().systemWide(), 600, 12, out), AXError::NoValue);
    EXPECT_FALSE(out);
    EXPECT_EQ(ax().elementAtPosition(ax().systemWide(), 100, 12, out), AXError::NoValue)
        << "application-menu zone";
    // Push Notefox's items off the display with a long item of Brisel's to their right.
    testSupport::clearStoredDefaults();
    // The stored key ends in the autosave name given below; it is set first so that the position
    // is there when the item takes that name.
    Defaults::standard().set("NSStatusItem Preferred Position Test.Separator", Value(0));
    auto separator = StatusBar::system().statusItem(10000);
    separator->setAutosaveName("Test.Separator");
    const StatusItemRecord hidden = desk->item("Notefox").value();
    EXPECT_LT(hidden.x, 0);
    EXPECT_EQ(ax().elementAtPosition(ax().systemWide(), float(hidden.x + 5), 12, out), AXError::NoValue);
    separator.reset();
    testSupport::clearStoredDefaults();
}

TEST_F(AccessibilityTest, ParentsLeadToTheApplicationWhoseParentFails) {
    const auto element = at(desk->item("Notefox").value());
    const auto extras = attribute(element, "AXParent", AXError::Success);
    ASSERT_TRUE(extras && extras->element());
    EXPECT_EQ(*attribute(*extras->element(), "AXRole", AXError::Success)->text(), "AXMenuBar");
    const auto app = attribute(*extras->element(), "AXParent", AXError::Success);
    ASSERT_TRUE(app && app->element());
    EXPECT_EQ(*attribute(*app->element(), "AXRole", AXError::Success)->text(), "AXApplication");
    // A walk towards the root ends with this error, not with an empty success, after item, menu
    // bar and application.
    EXPECT_FALSE(attribute(*app->element(), "AXParent", AXError::AttributeUnsupported));
}

TEST_F(AccessibilityTest, ApplicationElementsListEveryItemOfTheirExtrasMenuBar) {
    const auto extras = attribute(ax().application(601), "AXExtrasMenuBar", AXError::Success);
    ASSERT_TRUE(extras && extras->element());
    const auto children = attribute(*extras->element(), "AXChildren", AXError::Success);
    ASSERT_TRUE(children && children->list());
    EXPECT_EQ(children->list()->size(), 2u);
    EXPECT_FALSE(attribute(ax().application(603), "AXExtrasMenuBar", AXError::AttributeUnsupported));
    // The request succeeds with a text where an element is expected, so success alone says nothing
    // about the kind of value.
    EXPECT_TRUE(attribute(ax().application(604), "AXExtrasMenuBar", AXError::Success)->text())
        << "of another kind";
    // An element can be made for a pid that has no application; the error comes with the request
    // sent to it.
    EXPECT_FALSE(attribute(ax().application(999), "AXExtrasMenuBar", AXError::InvalidUIElement));
}

TEST_F(AccessibilityTest, ActionsAndTheirStatuses) {
    const auto element = at(desk->item("Notefox").value());
    std::optional<AXValue> names;
    ASSERT_EQ(ax().copyActionNames(element, names), AXError::Success);
    ASSERT_EQ(names->list()->size(), 2u);
    EXPECT_EQ(*names->list()->at(1).text(), "AXShowMenu");
    // Not among the two actions the item lists, so it is refused and opens nothing, as the next
    // line checks.
    EXPECT_EQ(ax().performAction(element, "AXPick"), AXError::ActionUnsupported);
    EXPECT_FALSE(desk->model().openMenu());
    EXPECT_EQ(ax().performAction(element, "AXPress"), AXError::Success);
    const auto menu = desk->model().openMenu();
    ASSERT_TRUE(menu) << "performing an action on another application's item opens its menu";
    EXPECT_FALSE(menu->own);
    EXPECT_EQ(menu->rows[0].title, "New Note");

    const auto failing = at(desk->item("Failing").value());
    // The scenario's actionStatus is just the answer: the menu opens all the same and takes the
    // place of the one Notefox had open. A client must not take CannotComplete as proof that
    // nothing happened.
    EXPECT_EQ(ax().performAction(failing, "AXPress"), AXError::CannotComplete);
    EXPECT_EQ(desk->model().openMenu()->owner, "Failing") << "it acted although it answered late";
}

TEST_F(AccessibilityTest, PerformingOnBriselsOwnItemSendsItsAction) {
    testSupport::clearStoredDefaults();
    auto item = StatusBar::system().statusItem(24);
    int sent = 0;
    item->button()->setAction([&] {
        ++sent;
        // No user event lies behind an accessibility press, so an action that reads the current
        // event has to cope with none.
        EXPECT_FALSE(Application::shared().currentEvent());
    });
    const auto own = desk->item("Brisel").value();
    EXPECT_EQ(ax().performAction(at(own), "AXPress"), AXError::Success);
    EXPECT_EQ(sent, 1);
    // Releases the item while `sent`, which its action refers to, still exists; `sent` is declared
    // later and would be destroyed first.
    item.reset();
}

TEST_F(AccessibilityTest, AnApplicationThatDoesNotAnswerTakesTheTimeoutAndCannotComplete) {
    const StatusItemRecord stuck = desk->item("Stuck").value();
    const double start = desk->time().monotonicNow();
    AXElementRef out;
    EXPECT_EQ(ax().elementAtPosition(ax().systemWide(), float(stuck.x + 5), 12, out),
              AXError::CannotComplete);
    EXPECT_FALSE(out);
    EXPECT_DOUBLE_EQ(desk->time().monotonicNow() - start, 6.0) << "the system-wide element starts at 6 s";

    const auto app = ax().application(602);
    ASSERT_EQ(ax().setMessagingTimeout(app, 0.25f), AXError::Success);
    const double before = desk->time().monotonicNow();
    std::optional<AXValue> value;
    EXPECT_EQ(ax().copyAttributeValue(app, "AXExtrasMenuBar", value), AXError::CannotComplete);
    EXPECT_FALSE(value);
    EXPECT_NEAR(desk->time().monotonicNow() - before, 0.25, 1e-6);

    // Local requests never wait.
    const double local = desk->time().monotonicNow();
    qint32 pid = 0;
    EXPECT_EQ(ax().getPid(app, pid), AXError::Success);
    EXPECT_EQ(pid, 602);
    EXPECT_EQ(ax().setMessagingTimeout(app, 0), AXError::Success);
    EXPECT_EQ(desk->time().monotonicNow(), local);
    EXPECT_EQ(ax().setMessagingTimeout(app, -1), AXError::IllegalArgument);
}

TEST_F(AccessibilityTest, ElementsInheritTheTimeoutOfTheElementTheyCameFrom) {
    const auto wide = ax().systemWide();
    ASSERT_EQ(ax().setMessagingTimeout(wide, 0.75f), AXError::Success);
    AXElementRef item;
    ASSERT_EQ(ax().elementAtPosition(wide, float(desk->item("Notefox")->x + 5), 12, item), AXError::Success);
    // Fetched while Notefox still answers, since a silent application would not give out its
    // parent element.
    const auto extras = attribute(item, "AXParent", AXError::Success);
    ASSERT_TRUE(extras && extras->element());
    desk->model().setResponsive("Notefox", false);
    const double before = desk->time().monotonicNow();
    EXPECT_FALSE(attribute(*extras->element(), "AXChildren", AXError::CannotComplete));
    // The 0.75 s went from the system-wide element to the item and from there to its menu bar, so
    // the inheritance reaches further than one step.
    EXPECT_NEAR(desk->time().monotonicNow() - before, 0.75, 1e-6);
    const double again = desk->time().monotonicNow();
    EXPECT_FALSE(attribute(item, "AXTitle", AXError::CannotComplete));
    EXPECT_NEAR(desk->time().monotonicNow() - again, 0.75, 1e-6);
    // A new application element starts at 6 s whatever the others have.
    const double fresh = desk->time().monotonicNow();
    EXPECT_FALSE(attribute(ax().application(601), "AXRole", AXError::CannotComplete));
    EXPECT_NEAR(desk->time().monotonicNow() - fresh, 6.0, 1e-6);
}

TEST(AccessibilityTrustTest, UntrustedRequestsFailAndThePromptIsAnsweredAsTheScenarioSays) {
    TestDesktop desk(R"({"permissions":{"accessibility":false,"prompts":{"accessibility":"deny"}},
        "applications":[{"name":"A","items":[{"width":22}]}]})");
    Accessibility& ax = Accessibility::shared();
    EXPECT_FALSE(ax.isProcessTrusted(false));
    // Asking with false reports the state without a prompt; asking with true below adds exactly
    // one, which the scenario denies.
    EXPECT_TRUE(desk.model().log("prompt").empty());
    AXElementRef out;
    EXPECT_EQ(ax.elementAtPosition(ax.systemWide(), 1430, 12, out), AXError::APIDisabled);
    EXPECT_FALSE(ax.isProcessTrusted(true));
    ASSERT_EQ(desk.model().log("prompt").size(), 1u);
    EXPECT_EQ(desk.model().log("prompt")[0].detail.value("permission").toString(), "accessibility");

    // shared() now answers for this newer desktop, although the first one still exists.
    TestDesktop granting(R"({"permissions":{"accessibility":false,"prompts":{"accessibility":"grant"}}})");
    EXPECT_TRUE(Accessibility::shared().isProcessTrusted(true));
    // The grant lasts: a later question without a prompt is answered yes as well.
    EXPECT_TRUE(Accessibility::shared().isProcessTrusted(false));
}

}  // namespace
}  // namespace platform::desktop
