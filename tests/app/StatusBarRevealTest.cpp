// The temporary reveal ends with the next click outside the menu-bar strip of the screen that the click
// lands on; a click inside the strip prolongs it. The strip is as high as the screen reserves for its
// menu bar, and never less than 24 points.

#include "support/AppDesk.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Engine mode, so that a click on the chevron starts a temporary reveal. The main display reserves no
// room for its menu bar; the second one, right of it, a menu bar of 30 points.
const QByteArray kTwoDisplays = R"({
  "displays": [{ "width": 800, "height": 600, "reservedTop": 0 },
               { "width": 600, "height": 400, "x": 800, "y": 0, "menuBarHeight": 30 }],
  "privateFramework": { "present": true },
  "applications": [
    { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
      "items": [ { "name": "Clock", "width": 80, "fixed": true, "systemItem": 2, "text": "09:00" } ] },
    { "name": "Nameless", "policy": "accessory", "items": [ { "width": 22, "symbol": "bell" } ] }
  ]
})";

TEST(StatusBarReveal, AClickEndsTheRevealOnlyOutsideTheMenuBarStripOfItsScreen) {
    struct Case {
        const char* where;
        QPointF at;  // global coordinates
        bool ends;
    };
    const Case cases[] = {
        {"main display, 20 from the top", {300, 20}, false},
        {"main display, 30 from the top", {300, 30}, true},
        {"second display, 27 from the top", {1000, 27}, false},
        {"second display, 33 from the top", {1000, 33}, true},
        // A point on the edge that two displays share lies in the right one only.
        {"second display's left edge, 27 from the top", {800, 27}, false},
    };
    for (const Case& c : cases) {
        AppDesk app(kTwoDisplays);
        app.makeController();
        app.wait(1);
        app.click(app.chevron());
        ASSERT_EQ(app.chevronImage(), QStringLiteral("chevron.right")) << c.where;
        app.wait(5);
        app.click(c.at);
        app.wait(0.1);
        EXPECT_EQ(app.chevronImage(), QString::fromLatin1(c.ends ? "chevron.left" : "chevron.right"))
            << c.where;
        if (c.ends) continue;
        // The click inside gave the reveal another 10 s from then on.
        app.wait(9.8);
        EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.right")) << c.where;
        app.wait(0.2);
        EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.left")) << c.where;
    }
}

}  // namespace
