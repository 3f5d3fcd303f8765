// The overflow panel from the chevron in separator mode: a click opens and closes it, a click right
// after it closed does not reopen it, hovering near the chevron opens it, and choosing a tile style
// rebuilds an open panel.

#include "support/AppDesk.h"

#include "platform/api/Time.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testSupport;

namespace {

using platform::MouseButton;

class StatusBarPanel : public ::testing::Test {
protected:
    // Past the first capture pass, which reveals the bar for its time and ends collapsed.
    void start() {
        app.makeController();
        app.wait(3);
    }
    QRectF chevronFrame() const {
        const auto item = app.own(QStringLiteral("Brisel.Main"));
        return item ? QRectF(item->x, 0, item->width, 24) : QRectF();
    }
    double hiddenSeparatorLength() const { return app.own(QStringLiteral("Brisel.HiddenSeparator"))->width; }
    // Closes an open panel from the chevron and lets the reopen guard pass, for the next case.
    void closeForTheNextCase() {
        if (AppDesk::panelShown()) {
            app.wait(0.5);
            app.click(app.chevron());
        }
        app.wait(1);
    }

    AppDesk app{kSeparatorDesktop};
};

TEST_F(StatusBarPanel, AChevronClickOpensAndClosesThePanel) {
    start();
    app.click(app.chevron());
    EXPECT_TRUE(AppDesk::panelShown());
    app.wait(0.5);
    app.click(app.chevron());
    EXPECT_FALSE(AppDesk::panelShown());
}

TEST_F(StatusBarPanel, AClickRightAfterTheCloseDoesNotReopenIt) {
    start();
    struct Case {
        double after;
        bool opens;
    };
    // Strictly more than 0.25 s must have passed.
    for (const Case c : {Case{0.125, false}, Case{0.25, false}, Case{0.26, true}}) {
        app.click(app.chevron());
        ASSERT_TRUE(AppDesk::panelShown());
        app.wait(0.5);
        app.click(app.chevron());
        ASSERT_FALSE(AppDesk::panelShown());
        app.wait(c.after);
        app.click(app.chevron());
        EXPECT_EQ(AppDesk::panelShown(), c.opens) << c.after << " s after the close";
        closeForTheNextCase();
    }
}

TEST_F(StatusBarPanel, OpeningThePanelHidesAZoneThatTheMenuShowed) {
    start();
    platform::mainQueue::async([this] { app.model().chooseMenuItem(QStringLiteral("Show Hidden Items")); });
    app.click(app.chevron(), MouseButton::Right);
    ASSERT_EQ(hiddenSeparatorLength(), 10);
    EXPECT_FALSE(AppDesk::panelShown());
    app.wait(0.5);
    app.click(app.chevron());
    EXPECT_EQ(hiddenSeparatorLength(), 10000);
    EXPECT_TRUE(AppDesk::panelShown());
}

TEST_F(StatusBarPanel, AStyleChosenWhileThePanelIsOpenRebuildsItAtOnce) {
    start();
    for (const bool open : {true, false}) {
        if (open) app.click(app.chevron());
        ASSERT_EQ(AppDesk::panelShown(), open);
        const QString style = open ? QStringLiteral("Kapseln") : QStringLiteral("Leiste");
        platform::mainQueue::async([this, style] { app.model().chooseMenuItem(style); });
        // The right click reaches the chevron without closing the panel: it is one of Brisel's own items.
        app.click(app.chevron(), MouseButton::Right);
        EXPECT_EQ(AppDesk::panelShown(), open) << "reopened without the guard, or left closed";
        EXPECT_EQ(toString(Preferences::shared().tileStyle()),
                  open ? QStringLiteral("capsules") : QStringLiteral("strip"));
        closeForTheNextCase();
    }
}

TEST_F(StatusBarPanel, HoveringNearTheChevronOpensThePanel) {
    Preferences::shared().setRevealOnHover(true);
    start();
    const QRectF chevron = chevronFrame();
    struct Case {
        const char* where;
        QPointF at;
        bool opens;
    };
    const double middle = chevron.center().x();
    for (const Case& c :
         {Case{"2 left", {chevron.left() - 2, 12}, true}, Case{"2 right", {chevron.right() + 2, 12}, true},
          Case{"2 below", {middle, chevron.bottom() + 2}, true},
          Case{"4 left", {chevron.left() - 4, 12}, false},
          Case{"4 below", {middle, chevron.bottom() + 4}, false}}) {
        app.move(QPointF(300, 200));
        app.move(c.at);
        EXPECT_EQ(AppDesk::panelShown(), c.opens) << c.where;
        closeForTheNextCase();
    }
}

TEST_F(StatusBarPanel, AfterTheCloseHoverWaitsUntilThePointerLeftTheChevron) {
    Preferences::shared().setRevealOnHover(true);
    start();
    const QPointF on = app.chevron();
    struct Road {
        const char* name;
        std::function<void()> close;
    };
    for (const Road& road : {Road{"the chevron's click", [&] { app.click(on); }},
                             // The panel hides itself on losing key status and runs the close hook.
                             Road{"the panel's own close", [] {
                                      BriselBar::shared().hide();
                                      BriselBar::shared().onClose();
                                  }}}) {
        app.move(QPointF(300, 200));
        app.move(on);
        ASSERT_TRUE(AppDesk::panelShown()) << road.name;
        app.wait(0.5);
        road.close();
        ASSERT_FALSE(AppDesk::panelShown()) << road.name;
        app.wait(1);
        app.move(on + QPointF(1, 1));
        EXPECT_FALSE(AppDesk::panelShown()) << road.name << ": the resting pointer reopened it";
        app.move(QPointF(300, 200));
        app.move(on);
        EXPECT_TRUE(AppDesk::panelShown()) << road.name << ": a new approach opens it";
        closeForTheNextCase();
    }
}

TEST_F(StatusBarPanel, HoverDoesNothingOnceItIsSwitchedOff) {
    Preferences::shared().setRevealOnHover(true);
    start();
    Preferences::shared().setRevealOnHover(false);
    app.move(QPointF(300, 200));
    app.move(app.chevron());
    EXPECT_FALSE(AppDesk::panelShown());
}

}  // namespace
