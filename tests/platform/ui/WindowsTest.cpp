// The view kit's windows on the simulated desktop: the floating panel is one of the program's windows,
// becomes key without activating the application, loses key status to a click elsewhere and says so,
// fades and animates its frame in virtual time, draws its shadow where the window system draws none; the
// titled window keeps its size, closes by hiding and stays below the menu bar; the pointing-hand cursor is
// popped also when the view under the pointer goes away; the appearance is the desktop's; focus rings
// follow the desktop's key window.

#include "platform/api/Application.h"
#include "platform/api/OwnWindows.h"
#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptDriver.h"
#include "platform/desktop/ScriptWidgets.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FloatingPanel.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TitleBar.h"
#include "platform/ui/TitledWindow.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "support/ReferencePicture.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

using namespace testSupport;

using namespace platform::ui;

namespace {

// Describes two displays side by side, the second beginning at the right edge of the first. The
// appearance is pasted into the JSON without escaping, so it must be a plain word.
QByteArray scenario(const char* appearance = "light") {
    return QByteArray(R"({"appearance": ")") + appearance +
           R"(", "displays": [{"width": 1440, "height": 900}, {"width": 1280, "height": 800, "x": 1440}]})";
}

TEST(FloatingPanel, BecomesKeyWithoutActivatingAndLosesKeyToAClickElsewhere) {
    TestDesktop desktop(scenario());
    FloatingPanel panel(QStringLiteral("panel"), platform::OwnWindowKind::panel, 25);
    QSignalSpy resigned(&panel, &FloatingPanel::didResignKey);
    // Panel frames count y upwards from the bottom of the screen, while the desktop model and its
    // clicks count downwards from the top. The numbers in this test therefore switch systems
    // between `panel` and `desktop.model()`.
    panel.setFrame(QRectF(692, 600, 308, 200));
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(panel.isKeyWindow());
    EXPECT_FALSE(platform::Application::shared().isActive());
    const auto own = desktop.model().ownWindow(panel.windowNumber());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->visible);
    EXPECT_EQ(own->level, 25);
    EXPECT_EQ(own->name, QStringLiteral("panel"));
    // Screen y 600 with height 200 on a 900-point display: global top 100.
    EXPECT_EQ(own->frame, QRectF(692, 100, 308, 200));
    EXPECT_TRUE(desktop.model().dumpWindows().contains("\"panel\""));

    // In the model's coordinates the panel covers x 692 to 1000 and y 100 to 300, so (800, 150)
    // hits it and (300, 500) further down misses it.
    desktop.model().userClick(QPointF(800, 150), platform::MouseButton::Left, 0);  // on the panel
    EXPECT_TRUE(panel.isKeyWindow());
    EXPECT_EQ(resigned.count(), 0);
    desktop.model().userClick(QPointF(300, 500), platform::MouseButton::Left, 0);  // the desktop
    desktop.time().runUntilIdle();
    EXPECT_FALSE(panel.isKeyWindow());
    EXPECT_EQ(resigned.count(), 1);

    panel.makeKeyAndOrderFront();
    // Hiding the panel while it is key must be reported just like a click elsewhere, so a listener
    // hears of both ways of losing key status.
    panel.orderOut();
    desktop.time().runUntilIdle();
    EXPECT_EQ(resigned.count(), 2);
    // The model still knows a window that was ordered out; only its visible flag changes.
    EXPECT_FALSE(desktop.model().ownWindow(panel.windowNumber())->visible);
}

TEST(FloatingPanel, FadesAndAnimatesItsFrameInVirtualTime) {
    TestDesktop desktop(scenario());
    FloatingPanel panel(QStringLiteral("panel"), platform::OwnWindowKind::panel, 25);
    panel.setFrame(QRectF(100, 500, 308, 120));
    // The alpha is set to 0 before the panel is shown, so the fade starts from nothing.
    panel.setAlphaValue(0);
    panel.makeKeyAndOrderFront();
    panel.fadeTo(1, 0.16);
    // Halfway through the 0.16 seconds the value only has to lie strictly between the ends, which
    // leaves the easing curve open. Another 0.2 seconds goes past the end, where the alpha must be
    // exactly 1.
    desktop.time().runFor(0.08);
    EXPECT_GT(panel.alphaValue(), 0.0);
    EXPECT_LT(panel.alphaValue(), 1.0);
    desktop.time().runFor(0.2);
    EXPECT_DOUBLE_EQ(panel.alphaValue(), 1.0);

    // Both frames have their top edge at 620 (500 + 120 and 400 + 220), so the panel grows
    // downwards under a fixed top. In the model's coordinates that edge is 900 - 620 = 280.
    panel.animateFrame(QRectF(100, 400, 308, 220), 0.14);
    EXPECT_TRUE(panel.isAnimatingFrame());
    desktop.time().runFor(0.3);
    EXPECT_FALSE(panel.isAnimatingFrame());
    EXPECT_EQ(panel.frame(), QRectF(100, 400, 308, 220));
    EXPECT_EQ(desktop.model().ownWindow(panel.windowNumber())->frame, QRectF(100, 280, 308, 220));
}

TEST(FloatingPanel, DrawsItsShadowAroundItsFrameWhereTheWindowSystemDrawsNone) {
    // Offscreen nobody draws shadows: the window reaches beyond its frame and draws its own there.
    TestDesktop desktop(scenario());
    FloatingPanel panel(QStringLiteral("panel"), platform::OwnWindowKind::panel, 25);
    panel.setCornerRadius(20);
    panel.setContentView(new QWidget);
    panel.setFrame(QRectF(692, 600, 308, 200));
    panel.makeKeyAndOrderFront();
    const QMargins margins = panel.shadowMargins();
    ASSERT_FALSE(margins.isNull());
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::NoDropShadowWindowHint) && margins.isNull());
    // The frame, the desktop's record and the content are the visible panel's.
    EXPECT_EQ(panel.frame(), QRectF(692, 600, 308, 200));
    EXPECT_EQ(desktop.model().ownWindow(panel.windowNumber())->frame, QRectF(692, 100, 308, 200));
    EXPECT_EQ(panel.geometry(), QRect(692, 100, 308, 200).marginsAdded(margins));
    EXPECT_EQ(panel.contentView()->geometry(), QRect(QPoint(margins.left(), margins.top()), QSize(308, 200)));

    QImage picture(panel.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    panel.render(&picture);
    const QRect frame = panel.contentView()->geometry();
    EXPECT_GT(qAlpha(picture.pixel(frame.center().x(), frame.bottom() + 4)), 20);
    EXPECT_GT(qAlpha(picture.pixel(frame.left() - 3, frame.center().y())), 5);
    EXPECT_EQ(qAlpha(picture.pixel(frame.center())), 0);  // the panel's own part is its content's

    // A script's press finds the panel by what it shows, not by its shadow.
    EXPECT_EQ(platform::desktop::scriptWidgets::windowAt(QPointF(846, 200)), &panel);
    EXPECT_EQ(platform::desktop::scriptWidgets::windowAt(QPointF(846, 306)), nullptr);
    EXPECT_EQ(platform::desktop::scriptWidgets::windowAt(QPointF(689, 200)), nullptr);

    // A press on the shadow is a press beside the panel: it takes key status.
    QSignalSpy resigned(&panel, &FloatingPanel::didResignKey);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(frame.center().x(), frame.bottom() + 6));
    desktop.time().runUntilIdle();
    EXPECT_FALSE(panel.isKeyWindow());
    EXPECT_EQ(resigned.count(), 1);
}

TEST(FloatingPanel, ContentFillsItAndIsReplaced) {
    TestDesktop desktop(scenario());
    FloatingPanel panel(QStringLiteral("panel"), platform::OwnWindowKind::panel, 25);
    panel.setFrame(QRectF(0, 0, 200, 100));
    QPointer<QWidget> first = new QWidget;
    panel.setContentView(first);
    // The frame's part of the window (which may reach beyond it by its shadow).
    const QMargins margins = panel.shadowMargins();
    EXPECT_EQ(first->geometry(), QRect(margins.left(), margins.top(), 200, 100));
    panel.setContentSize(QSizeF(200, 150));
    EXPECT_EQ(first->size(), QSize(200, 150));
    panel.setContentView(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST(TitledWindow, HasAFixedSizeAndClosesByHiding) {
    TestDesktop desktop(scenario());
    TitledWindow window(QStringLiteral("settings"), QStringLiteral("Brisel"), QSize(560, 484));
    QSignalSpy closed(&window, &TitledWindow::closed);
    window.makeKeyAndOrderFront();
    window.center();  // once shown, the title bar's height is known
    EXPECT_TRUE(window.isKeyWindow());
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brisel"));
    const QRectF frame = desktop.model().ownWindow(window.windowNumber())->frame;
    // Half of the first display's width of 1440; the second display plays no part in the centring.
    EXPECT_NEAR(frame.center().x(), 720, 1);
    EXPECT_GE(frame.top(), 24);  // below the menu bar
    window.performClose();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isKeyWindow());
    // Closing only hides the window, so the same object can be shown again and become key.
    window.makeKeyAndOrderFront();
    EXPECT_TRUE(window.isKeyWindow());
}

// A titled window's top edge stays within its screen's visible frame, as the platform keeps it: centred
// on a display lower than the window it stands at the top of the room below the menu bar, and ordered
// front above another screen's top it comes down to that screen's visible top, keeping its x.
TEST(TitledWindow, StaysBelowTheMenuBarOfItsScreen) {
    TestDesktop desktop(R"({"displays": [{"width": 1440, "height": 300},
                                        {"width": 1280, "height": 800, "x": 1440, "reservedTop": 40}]})");
    TitledWindow window(QStringLiteral("settings"), QStringLiteral("Brisel"), QSize(560, 484));
    window.makeKeyAndOrderFront();
    window.center();
    auto frame = [&] { return desktop.model().ownWindow(window.windowNumber())->frame; };
    EXPECT_EQ(frame().top(), 24);
    EXPECT_NEAR(frame().center().x(), 720, 1);

    struct Case {
        const char* name;
        QPointF topLeft;
        QPointF shown;
    };
    const Case cases[] = {
        {"above the other screen", {1600, -100}, {1600, 40}},
        {"under the other screen's menu bar", {1700, 10}, {1700, 40}},
        {"below the menu bar", {1600, 60}, {1600, 60}},
        {"mostly on the main screen", {100, -30}, {100, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.move(geometry::globalToToolkit(QRectF(c.topLeft, QSizeF(1, 1))).topLeft());
        window.performClose();
        window.makeKeyAndOrderFront();
        EXPECT_EQ(frame().x(), c.shown.x());
        EXPECT_EQ(frame().y(), c.shown.y());
    }
}

TEST(Cursor, APushIsPoppedWhenThePointerLeavesOrTheViewGoesAway) {
    TestDesktop desktop(scenario());
    // The cursor stack belongs to the whole process, so depths are compared with the value found
    // at the start and not with zero.
    const int base = cursor::depth();
    QWidget window;
    auto* tile = new QWidget(&window);
    // The hover object is a child of the tile and is destroyed together with it.
    auto* hover = new PointingHandOnHover(tile);
    window.show();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_EQ(cursor::depth(), base + 1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_EQ(cursor::depth(), base);
    QCoreApplication::sendEvent(tile, &leave);  // a second leave pops nothing
    EXPECT_EQ(cursor::depth(), base);

    QCoreApplication::sendEvent(tile, &enter);
    // With no leave event to rely on, the hover object has to notice the hiding itself. Otherwise
    // the hand cursor would stay on the stack for the whole application.
    window.hide();  // closed under the pointer: no leave comes
    EXPECT_FALSE(hover->isPushed());
    EXPECT_EQ(cursor::depth(), base);

    window.show();
    QCoreApplication::sendEvent(tile, &enter);
    // Deleting the tile takes `hover` with it, so the push must be undone during destruction, and
    // `hover` may not be used after this line.
    delete tile;
    EXPECT_EQ(cursor::depth(), base);
}

TEST(Appearance, FollowsTheDesktop) {
    {
        // The inner scope ends the light desktop before the dark one is built, so the two never
        // exist together.
        TestDesktop light(scenario("light"));
        EXPECT_EQ(currentAppearance(), Appearance::light);
        EXPECT_EQ(primaryColor().rgb(), QColor(Qt::black).rgb());
    }
    TestDesktop dark(scenario("dark"));
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    // Without an appearance argument the colour functions use the current one, here the dark
    // variant of blue.
    EXPECT_EQ(systemColor(SystemColor::blue), QColor(10, 132, 255));
}

}  // namespace

namespace {

TEST(FloatingPanel, ScriptsDumpItsOwnDescription) {
    TestDesktop desktop(scenario());
    FloatingPanel panel(QStringLiteral("panel"), platform::OwnWindowKind::panel, 25);
    // The callback's fields are merged into the panel's dump, but only while it is visible: the
    // hidden panel below reports nothing except `visible`.
    panel.setDescription([] { return QJsonObject{{QStringLiteral("style"), QStringLiteral("grid")}}; });
    std::FILE* out = std::tmpfile();
    QString error;
    auto commands = platform::desktop::parseScript(QStringLiteral("dump panel\n"), &error);
    ASSERT_TRUE(commands) << error.toStdString();
    platform::desktop::ScriptDriver driver(desktop.model(), *commands, out, stderr);
    // Reads back the line the driver has just written. The flush pushes out buffered text, and C
    // requires repositioning a stream between writing and reading. The second rewind lets the next
    // dump overwrite the first from the start; as `fgets` stops at the newline, only the newest
    // line is returned.
    const auto read = [&] {
        std::fflush(out);
        std::rewind(out);
        char line[512] = {};
        const char* got = std::fgets(line, sizeof line, out);
        std::rewind(out);
        return QByteArray(got ? got : "").trimmed();
    };
    EXPECT_FALSE(driver.execute(commands->front()));
    EXPECT_EQ(read(), QByteArray(R"({"visible":false})"));
    panel.setFrame(QRectF(692, 600, 308, 200));
    panel.makeKeyAndOrderFront();
    EXPECT_FALSE(driver.execute(commands->front()));
    // `QJsonObject` keeps its keys sorted, so the text can be compared exactly. The frame is given
    // in the model's coordinates, with the top at 100.
    EXPECT_EQ(read(), QByteArray(R"({"frame":[692,100,308,200],"style":"grid","visible":true})"));
    std::fclose(out);
}

}  // namespace

// The title bar a titled window draws where no window manager runs: a click on its close or minimise
// button asks for that, a press that ends outside the button it began on asks nothing, and dragging the
// bar moves its window. The buttons stand side by side at the leading edge, in either direction.
TEST(TitleBar, ClosesOrMinimisesFromItsButtonsAndMovesItsWindowWhenDragged) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        TitleBar bar(&window);
        bar.setLayoutDirection(direction);
        bar.setGeometry(0, 0, 400, TitleBar::height);
        window.show();
        QSignalSpy close(&bar, &TitleBar::closeRequested);
        QSignalSpy minimize(&bar, &TitleBar::minimizeRequested);
        const bool rtl = direction == Qt::RightToLeft;
        const auto mirrored = [&](int x) { return QPoint(rtl ? 400 - x : x, TitleBar::height / 2); };
        const QPoint closeButton = mirrored(17);
        const QPoint minimizeButton = mirrored(39);
        EXPECT_TRUE(bar.buttonRect(TitleBar::Button::close).contains(closeButton)) << rtl;
        EXPECT_TRUE(bar.buttonRect(TitleBar::Button::minimize).contains(minimizeButton)) << rtl;
        EXPECT_FALSE(
            bar.buttonRect(TitleBar::Button::close).intersects(bar.buttonRect(TitleBar::Button::minimize)));

        QTest::mouseClick(&bar, Qt::LeftButton, {}, closeButton);
        EXPECT_EQ(close.count(), 1);
        EXPECT_EQ(minimize.count(), 0);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, minimizeButton);
        EXPECT_EQ(close.count(), 1);
        EXPECT_EQ(minimize.count(), 1);

        QTest::mousePress(&bar, Qt::LeftButton, {}, closeButton);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mousePress(&bar, Qt::LeftButton, {}, minimizeButton);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, closeButton);
        EXPECT_EQ(close.count(), 1);
        EXPECT_EQ(minimize.count(), 1);

        const QPoint before = window.pos();
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(200, 10));
        QMouseEvent drag(QEvent::MouseMove, QPointF(240, 40), bar.mapToGlobal(QPointF(240, 40)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(&bar, &drag);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(240, 40));
        EXPECT_EQ(window.pos() - before, QPoint(40, 30));
        EXPECT_EQ(close.count(), 1);
        EXPECT_EQ(minimize.count(), 1);
    }
}

// The drawn title bar in both appearances: the close and the minimise button side by side at the
// leading edge, the title in the middle.
TEST(TitleBar, MatchesItsPictureInBothAppearances) {
    for (const char* appearance : {"light", "dark"}) {
        TestDesktop desktop(scenario(appearance));
        QWidget window;
        window.setWindowTitle(QStringLiteral("Brisel"));
        window.resize(560, TitleBar::height);
        TitleBar bar(&window);
        bar.setGeometry(0, 0, 560, TitleBar::height);
        const auto differs =
            compareWithReference(bar.grab().toImage(), QStringLiteral("tests/platform/ui/reference"),
                                 QStringLiteral("titlebar-%1.png").arg(QLatin1String(appearance)));
        EXPECT_FALSE(differs) << differs.value_or(QString()).toStdString();
    }
}

namespace {

// The focus ring shows on the control that has its window's focus while the desktop keeps that window
// key, also when the toolkit's active window is another one (the desktop's own window in a person's
// run without a window manager), and goes when the window stops being key.
TEST(FocusRing, FollowsTheDesktopsKeyWindowRatherThanTheToolkitsActiveOne) {
    TestDesktop desktop(scenario());
    TitledWindow window(QStringLiteral("settings"), QStringLiteral("Brisel"), QSize(300, 200));
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    auto* first = new Switch();
    auto* second = new Switch();
    column->addWidget(first);
    column->addWidget(second);
    window.setContentView(content);
    content->setFocusPolicy(Qt::ClickFocus);
    window.makeKeyAndOrderFront();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    content->setFocus(Qt::OtherFocusReason);
    desktop.time().runUntilIdle();
    ASSERT_FALSE(window.isActiveWindow());
    ASSERT_TRUE(window.isKeyWindow());
    const FocusRing* firstRing = FocusRing::of(first);
    const FocusRing* secondRing = FocusRing::of(second);
    ASSERT_TRUE(firstRing && secondRing);
    EXPECT_FALSE(firstRing->isShown());

    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), first);
    EXPECT_TRUE(firstRing->isShown());
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), second);
    EXPECT_FALSE(firstRing->isShown());
    EXPECT_TRUE(secondRing->isShown());

    desktop.model().userClick(QPointF(700, 600), platform::MouseButton::Left, 0);  // the desktop
    desktop.time().runUntilIdle();
    EXPECT_FALSE(window.isKeyWindow());
    EXPECT_FALSE(secondRing->isShown());
    window.makeKeyAndOrderFront();
    desktop.time().runUntilIdle();
    EXPECT_TRUE(secondRing->isShown());
}

}  // namespace
