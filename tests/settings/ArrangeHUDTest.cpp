// The arrange overlay: where it stands under the chevron on each screen, its height, its one panel
// reused at every showing, its Done button and the Return key running `onDone`, its mirrored layout for
// a right-to-left language, and its content made anew in place when the appearance switches.

#include "settings/ArrangeHUD.h"

#include "platform/ui/Colors.h"
#include "platform/ui/FloatingPanel.h"
#include "platform/ui/MarkdownLabel.h"
#include "settings/ArrangeView.h"
#include "settings/PushButton.h"

#include "settings/SettingsDesktop.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using platform::ui::FloatingPanel;

TEST(ArrangeHUDPlacement, CentredUnderTheRectangleAndKeptTwelvePointsInsideTheScreen) {
    struct Case {
        const char* what;
        QRectF near;
        QRectF screen;
        QPointF origin;
    };
    const QRectF main(0, 0, 1440, 900);
    const Case cases[] = {
        {"centred", QRectF(600, 876, 24, 24), main, QPointF(612 - 170, 876 - 140 - 8)},
        {"right edge", QRectF(1410, 876, 24, 24), main, QPointF(1440 - 340 - 12, 728)},
        {"left edge", QRectF(10, 876, 24, 24), main, QPointF(12, 728)},
        {"narrow screen", QRectF(100, 876, 24, 24), QRectF(0, 0, 300, 900), QPointF(300 - 352, 728)},
        {"second screen", QRectF(2000, 776, 24, 24), QRectF(1440, 0, 1280, 800), QPointF(2012 - 170, 628)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArrangeHUD::origin(c.near, c.screen, 140), c.origin);
    }
}

class ArrangeHUDTest : public ::testing::Test {
protected:
    ArrangeHUDTest() : desk(SettingsDesktop::shared()) { desk.reset(); }
    ArrangeHUD& hud() { return ArrangeHUD::shared(); }
    ArrangeView* view() { return qobject_cast<ArrangeView*>(hud().window()->contentView()); }
    SettingsDesktop& desk;
};

TEST_F(ArrangeHUDTest, HidingBeforeTheFirstShowingDoesNothing) {
    // This must be the first use of the overlay in this program.
    hud().hide();
    EXPECT_EQ(hud().window(), nullptr);
}

TEST_F(ArrangeHUDTest, ShowsAsTheKeyWindowUnderTheChevronOnTheScreenItMeets) {
    hud().show(QRectF(1076, 876, 24, 24));
    desk.settle();
    FloatingPanel* panel = hud().window();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isKeyWindow());
    EXPECT_FALSE(platform::Application::shared().isActive()) << "the panel does not activate the program";
    const QRectF frame = panel->frame();
    EXPECT_EQ(frame.width(), 340);
    EXPECT_GE(frame.height(), 140);
    EXPECT_EQ(frame.top() + frame.height(), 876 - 8) << "its top edge 8 points below the chevron";
    EXPECT_EQ(frame.left(), 1088 - 170);
    const auto own = desk.model().ownWindow(panel->windowNumber());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->level, 25);

    // The chevron on the second display: the panel follows it there; a rectangle on no screen uses
    // the main screen, the one that holds the key window (the overlay, now on the second display).
    hud().show(QRectF(2500, 776, 24, 24));
    EXPECT_EQ(hud().window(), panel) << "one panel for every showing";
    EXPECT_EQ(panel->frame().left(), 2512 - 170);
    EXPECT_EQ(panel->frame().top() + panel->frame().height(), 776 - 8);
    hud().show(QRectF(5000, 5000, 24, 24));
    EXPECT_EQ(panel->frame().left(), 2720 - 352);

    hud().hide();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(desk.model().ownWindow(panel->windowNumber())->visible);
}

TEST_F(ArrangeHUDTest, ItsHeightIsTheContentsButAtLeastHundredForty) {
    hud().show(QRectF(600, 876, 24, 24));
    const double height = hud().window()->frame().height();
    EXPECT_EQ(height, std::max(140, view()->fittingHeight()));
    // Larger text makes the content taller than the least height: the panel is exactly as high.
    view()->setFont(QFont(view()->font().family(), 40));
    EXPECT_GT(view()->fittingHeight(), 140);
}

TEST_F(ArrangeHUDTest, DoneAndReturnRunTheCurrentOnDoneAndNothingHappensWithoutOne) {
    int done = 0;
    hud().show(QRectF(600, 876, 24, 24));
    view()->doneButton()->click();  // none stored yet
    hud().onDone = [&done] { ++done; };
    view()->doneButton()->click();
    EXPECT_EQ(done, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(hud().window(), &press);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(hud().window()->isVisible()) << "only onDone ends arrange mode";
    const QJsonObject dump = hud().window()->scriptDescription();
    EXPECT_EQ(dump.value(QStringLiteral("button")).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Done"));
    EXPECT_EQ(dump.value(QStringLiteral("title")).toString(), QStringLiteral("Arrange the Menu Bar"));
}

TEST_F(ArrangeHUDTest, ARightToLeftLanguageMirrorsTheContentAtTheNextShowing) {
    hud().show(QRectF(600, 876, 24, 24));
    EXPECT_FALSE(hud().window()->scriptDescription().value(QStringLiteral("rtl")).toBool());
    const int leftToRight = view()->doneButton()->mapTo(view(), QPoint()).x();
    LanguageManager::shared().apply(QStringLiteral("he"));
    hud().show(QRectF(600, 876, 24, 24));
    desk.settle();
    EXPECT_TRUE(hud().window()->scriptDescription().value(QStringLiteral("rtl")).toBool());
    const int rightToLeft = view()->doneButton()->mapTo(view(), QPoint()).x();
    EXPECT_GT(leftToRight, 170) << "Done at the trailing edge";
    EXPECT_LT(rightToLeft, 170) << "mirrored: at the left";
}

TEST_F(ArrangeHUDTest, ASwitchOfTheAppearanceMakesTheShownContentAnewWhereItStands) {
    using platform::ui::Appearance;
    using platform::ui::Foreground;
    const auto instructionColor = [this] {
        return view()->findChild<platform::ui::MarkdownLabel*>()->palette().color(QPalette::WindowText);
    };
    hud().show(QRectF(1076, 876, 24, 24));
    desk.settle();
    FloatingPanel* panel = hud().window();
    const QRectF frame = panel->frame();
    EXPECT_EQ(instructionColor(), platform::ui::foreground(Foreground::primary, Appearance::light));

    desk.model().setDark(true);
    desk.settle();
    EXPECT_EQ(instructionColor(), platform::ui::foreground(Foreground::primary, Appearance::dark));
    EXPECT_EQ(panel->frame(), frame);
    EXPECT_TRUE(panel->isKeyWindow());

    // Hidden, it is made anew only at its next showing.
    hud().hide();
    desk.model().setDark(false);
    desk.settle();
    EXPECT_EQ(instructionColor(), platform::ui::foreground(Foreground::primary, Appearance::dark));
    hud().show(QRectF(1076, 876, 24, 24));
    EXPECT_EQ(instructionColor(), platform::ui::foreground(Foreground::primary, Appearance::light));
}

}  // namespace
