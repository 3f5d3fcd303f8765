// The list of applications with menu-bar extras over fake accessibility and workspace: who is asked,
// who is listed, the names and the order.

#include "engines/MenuBarApps.h"
#include "support/FakeAccessibility.h"
#include "support/FakeWorkspace.h"
#include "support/ScopedService.h"

#include <QCoreApplication>
#include <QLocale>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

using platform::AXError;
using platform::AXValue;

namespace {

// Builds small accessibility trees for made-up applications and checks which of them
// MenuBarApps::scanThirdParty and scanBundleIDs return. `app` registers an application under the
// same process number with both fakes, because a scan needs the workspace for the list of
// applications and accessibility for their extras. A test adds applications, changes a record or
// an element where needed, and then scans.
class MenuBarAppsTest : public ::testing::Test {
protected:
    // An application whose extras menu bar has `children` items.
    platform::RunningApplication& app(qint32 pid, std::optional<QString> bundle, std::optional<QString> name,
                                      int children = 1) {
        // The tree has three levels: the application element, its extras menu bar and that bar's
        // children. With `children` at 0 the bar exists but is empty.
        auto element = std::make_shared<FakeElement>();
        auto extras = std::make_shared<FakeElement>();
        std::vector<AXValue> items;
        for (int i = 0; i < children; ++i)
            items.push_back(AXValue{platform::AXElementRef(std::make_shared<FakeElement>())});
        extras->attributes[QStringLiteral("AXChildren")] = {AXError::Success, AXValue{items}};
        element->attributes[QStringLiteral("AXExtrasMenuBar")] = {AXError::Success,
                                                                  AXValue{platform::AXElementRef(extras)}};
        elements[pid] = element;
        ax.applications[pid] = element;
        // Returns the workspace's own record, so a caller can change it in place, as is done for
        // the activation policy.
        return workspace.add(pid, std::move(bundle), std::move(name));
    }
    QStringList names() {
        QStringList result;
        for (const auto& entry : MenuBarApps::scanThirdParty()) result.append(entry.name);
        return result;
    }

    FakeAccessibility ax;
    FakeWorkspace workspace;
    // The services hold the addresses of the fakes above. Members are destroyed in reverse order,
    // so the fakes must be declared first to outlive their installation.
    ScopedService<platform::Accessibility> installedAx{&ax};
    ScopedService<platform::Workspace> installedWorkspace{&workspace};
    // Keeps the application elements by process number, so that tests can change or inspect them
    // after `app` has returned.
    std::map<qint32, FakeElementRef> elements;
};

// The applications are added in reverse, so the expected order can only come from sorting.
TEST_F(MenuBarAppsTest, ListsApplicationsWithExtrasSortedByName) {
    app(10, "com.example.gamma", "gamma");
    app(11, "com.example.beta", "beta");
    app(12, "com.example.alpha", "Alpha");
    EXPECT_EQ(names(), QStringList({"Alpha", "beta", "gamma"}));
    EXPECT_EQ(MenuBarApps::scanBundleIDs(),
              QStringList({"com.example.alpha", "com.example.beta", "com.example.gamma"}));
    for (const auto& [pid, element] : elements) EXPECT_FLOAT_EQ(element->timeout, 0.25f) << pid;
}

TEST_F(MenuBarAppsTest, NamesSortAsWordsAlsoInTheCLocale) {
    // The tests run in C.UTF-8, whose code-point order would put "Éclair" and "ärger" after "Zebra".
    ASSERT_EQ(QLocale().language(), QLocale::C);
    app(50, "com.example.zebra", "Zebra");
    app(51, "com.example.eclair", QString::fromUtf16(u"\u00C9clair"));
    app(52, "com.example.aerger", QString::fromUtf16(u"\u00E4rger"));
    app(53, "com.example.apple", "apple");
    app(54, "com.example.dusk", "Dusk");
    // Case and accents do not separate the words: plain code points would give Dusk, Zebra, apple,
    // Éclair, ärger.
    EXPECT_EQ(names(), QStringList({"apple", QString::fromUtf16(u"\u00E4rger"), "Dusk",
                                    QString::fromUtf16(u"\u00C9clair"), "Zebra"}));
}

TEST_F(MenuBarAppsTest, SkipsWhatMayNotOrNeedNotBeAsked) {
    app(20, "com.example.listed", "Listed");
    app(21, "com.example.prohibited", "Prohibited").activationPolicy = platform::ActivationPolicy::Prohibited;
    // Uses the real process number of the running test, so this entry stands for the program
    // itself.
    app(static_cast<qint32>(QCoreApplication::applicationPid()), "de.kalvun.Brisel", "Brisel");
    app(22, std::nullopt, "No Bundle");
    app(23, "com.apple.Spotlight", "Spotlight");
    app(24, "com.apple.controlcenter", "Control Center");
    app(25, "com.example.empty", "Empty", 0);
    app(26, "com.example.unnamed", std::nullopt);
    // An application without a name is listed under its bundle identifier and sorted by it: "c"
    // comes before "L" when case is ignored.
    EXPECT_EQ(names(), QStringList({"com.example.unnamed", "Listed"}));
}

TEST_F(MenuBarAppsTest, ExtrasThatAreMissingOrOfAnotherKindDropTheApplication) {
    const std::vector<std::pair<const char*, FakeElement::Answer>> extrasCases = {
        {"missing", {AXError::NoValue, std::nullopt}},
        {"not an element", {AXError::Success, AXValue{QString("extras")}}},
        {"timed out", {AXError::CannotComplete, std::nullopt}},
    };
    for (const auto& [what, answer] : extrasCases) {
        // Leaves only the application of the current case, so an empty result speaks for that case
        // alone.
        workspace.apps.clear();
        app(30, "com.example.app", "App");
        elements[30]->attributes[QStringLiteral("AXExtrasMenuBar")] = answer;
        EXPECT_TRUE(names().isEmpty()) << what;
    }
    workspace.apps.clear();
    app(31, "com.example.app", "App");
    // Reaches the extras bar that `app` put into the tree. The downcast below holds because `app`
    // made it a FakeElement.
    auto extras = *elements[31]->attributes[QStringLiteral("AXExtrasMenuBar")].second->element();
    static_cast<FakeElement&>(*extras).attributes[QStringLiteral("AXChildren")] = {
        AXError::Success, AXValue{std::vector<AXValue>{AXValue{QString("child")}}}};
    EXPECT_TRUE(names().isEmpty()) << "children that are not elements";
}

TEST_F(MenuBarAppsTest, NothingWithoutPermission) {
    app(40, "com.example.app", "App");
    ax.trusted = false;
    EXPECT_TRUE(MenuBarApps::scanThirdParty().empty());
    EXPECT_TRUE(MenuBarApps::scanBundleIDs().isEmpty());
    // Both scans must give up before their first request, not after a refused one.
    EXPECT_EQ(ax.requests, 0);
}

}  // namespace
