// Whatever ends the run in engine mode, no other application's item stays hidden afterwards.

#include "support/AppDesk.h"

#include "platform/api/Application.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

TEST(StatusBarQuit, QuittingReleasesTheRestriction) {
    AppDesk app(kEngineDesktop);
    app.makeController();
    app.wait(1);
    const auto nameless = [&app] {
        for (const auto& item : app.model().barItems()) {
            if (item.owner == QLatin1String("Nameless")) return item.onScreen;
        }
        return false;
    };
    ASSERT_FALSE(nameless()) << "not restricted";
    ASSERT_TRUE(app.engine->active());

    // The status menu's quit item, the desktop window's close and a restart all end the run this way.
    platform::Application::shared().terminate();
    EXPECT_FALSE(app.engine->active());
    EXPECT_TRUE(nameless());
}

}  // namespace
