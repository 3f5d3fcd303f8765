// Menus over a control and the desktop's appearance: where a pop-up menu stands (its positioning row
// over the control, at least the control's width, kept below the menu bar and on the display, from the
// right in a right-to-left menu), what it chooses by pointer and by keyboard and what a dump shows; the
// appearance switched by the model, announced once per change and logged, and the desktop's own menu
// that switches it.

#include "platform/api/OwnWindows.h"
#include "platform/api/PopUpMenus.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModel.h"
#include "support/TestDesktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

const char* const kDesk = R"({"displays":[{"width":1000,"height":600}],"applications":[]})";

class DesktopPopUpMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testSupport::clearStoredDefaults();
        desk = std::make_unique<TestDesktop>(kDesk);
        menu = std::make_shared<Menu>(QStringLiteral("picker"));
        for (int i = 0; i < 8; ++i) {
            if (i == 2) menu->addSeparator();
            menu->addItem(QStringLiteral("Option %1").arg(i),
                          [this](MenuItem& item) { chosen.push_back(item.title); });
        }
    }
    DesktopModel& model() { return desk->model(); }
    // Opens the menu over `control`, runs `inside` while it is tracked, and answers what popUp did.
    bool popUp(std::size_t positioning, const QRectF& control, std::function<void()> inside) {
        mainQueue::async([&, inside = std::move(inside)] {
            open = model().openMenu();
            inside();
        });
        return PopUpMenus::shared().popUp(menu, menu->items[positioning], control);
    }
    QJsonObject dumpMenu() const { return QJsonDocument::fromJson(desk->model().dumpMenu()).object(); }

    std::unique_ptr<TestDesktop> desk;
    std::shared_ptr<Menu> menu;
    std::vector<QString> chosen;
    std::optional<OpenMenuInfo> open;
};

TEST_F(DesktopPopUpMenuTest, ThePositioningRowStandsOverTheControlAsLongAsTheMenuFitsBelowTheBar) {
    struct Case {
        const char* what;
        std::size_t positioning;  // index into the items (2 is the separator)
        QRectF control;
        bool rightToLeft;
        double expectedLeft;
        // The positioning row's vertical centre, or the menu's top when it had to move.
        std::optional<double> rowCentre;
        std::optional<double> top;
    };
    const Case cases[] = {
        {"over the control", 4, QRectF(300, 300, 150, 22), false, 300, 311, std::nullopt},
        {"first row over the control", 0, QRectF(300, 300, 250, 22), false, 300, 311, std::nullopt},
        {"right to left: the right edges meet", 4, QRectF(300, 300, 250, 22), true, 300, 311, std::nullopt},
        {"right to left, narrow control", 4, QRectF(300, 300, 100, 22), true, 400 - 180, 311, std::nullopt},
        {"moved down below the bar", 8, QRectF(300, 40, 150, 22), false, 300, std::nullopt, 25},
        {"moved up onto the display", 0, QRectF(300, 590, 150, 22), false, 300, std::nullopt,
         600.0 - (2 * 5 + 8 * 22 + 11)},
        {"kept inside the display's right edge", 0, QRectF(950, 300, 150, 22), false, 1000 - 180, 311,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->rightToLeft = c.rightToLeft;
        popUp(c.positioning, c.control, [this] { model().closeMenu(); });
        ASSERT_TRUE(open);
        EXPECT_TRUE(open->own);
        EXPECT_EQ(open->rightToLeft, c.rightToLeft);
        EXPECT_GE(open->frame.width(), std::min(c.control.width(), 1000.0));
        EXPECT_DOUBLE_EQ(open->frame.left(), c.expectedLeft);
        EXPECT_EQ(open->highlighted, static_cast<int>(c.positioning));
        if (c.rowCentre) {
            EXPECT_DOUBLE_EQ(open->rows[c.positioning].frame.center().y(), *c.rowCentre);
        }
        if (c.top) {
            EXPECT_DOUBLE_EQ(open->frame.top(), *c.top);
        }
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DesktopPopUpMenuTest, AClickOnARowChoosesItAndAClickOutsideClosesIt) {
    const QRectF control(300, 300, 150, 22);
    EXPECT_TRUE(popUp(0, control, [this] {
        const QJsonObject dump = dumpMenu();
        EXPECT_TRUE(dump.value(QStringLiteral("own")).toBool());
        EXPECT_EQ(dump.value(QStringLiteral("item")).toInt(), 0);
        EXPECT_EQ(dump.value(QStringLiteral("highlighted")).toString(), QStringLiteral("Option 0"));
        EXPECT_FALSE(dump.contains(QStringLiteral("rightToLeft")));
        model().userClick(open->rows[4].frame.center(), MouseButton::Left, 0);
    }));
    EXPECT_EQ(chosen, (std::vector<QString>{QStringLiteral("Option 3")}));

    EXPECT_FALSE(popUp(0, control, [this] { model().userClick({800, 500}, MouseButton::Left, 0); }));
    EXPECT_FALSE(model().openMenu());
    EXPECT_EQ(chosen.size(), 1u);

    // `menu choose` picks by title.
    EXPECT_TRUE(popUp(0, control, [this] { model().chooseMenuItem(QStringLiteral("Option 7")); }));
    EXPECT_EQ(chosen.back(), QStringLiteral("Option 7"));
}

TEST_F(DesktopPopUpMenuTest, KeysMoveTheHighlightOverTheSeparatorAndChooseOrClose) {
    const QRectF control(300, 300, 150, 22);
    const auto keys = [this](QStringList names) {
        return [this, names] {
            for (const QString& name : names) EXPECT_FALSE(model().userKey(name)) << "no key window gets it";
        };
    };
    // From "Option 1" down over the separator to "Option 2", up to the top and beyond.
    EXPECT_TRUE(popUp(1, control, keys({"Down", "Return"})));
    EXPECT_TRUE(popUp(1, control, keys({"Up", "Up", "Up", "Space"})));
    EXPECT_TRUE(popUp(8, control, keys({"Down", "Down", "Return"})));
    EXPECT_FALSE(popUp(1, control, keys({"Down", "Escape"})));
    EXPECT_EQ(chosen, (std::vector<QString>{QStringLiteral("Option 2"), QStringLiteral("Option 0"),
                                            QStringLiteral("Option 7")}));
    EXPECT_FALSE(model().openMenu());
}

TEST_F(DesktopPopUpMenuTest, OneMenuAtATime) {
    bool second = true;
    EXPECT_FALSE(popUp(0, QRectF(300, 300, 150, 22), [&] {
        second = PopUpMenus::shared().popUp(menu, nullptr, QRectF(10, 300, 100, 22));
        model().closeMenu();
    }));
    EXPECT_FALSE(second);
}

TEST_F(DesktopPopUpMenuTest, TheAppearanceSwitchesOncePerChangeAndIsLogged) {
    QSignalSpy announced(&OwnWindows::shared(), &OwnWindows::appearanceChanged);
    EXPECT_FALSE(OwnWindows::shared().isDarkAppearance());
    model().setDark(true);
    model().setDark(true);
    EXPECT_TRUE(OwnWindows::shared().isDarkAppearance());
    model().setDark(false);
    EXPECT_EQ(announced.count(), 2);
    std::vector<QString> logged;
    for (const LogEntry& entry : model().log(QStringLiteral("appearance")))
        logged.push_back(entry.detail.value(QStringLiteral("appearance")).toString());
    EXPECT_EQ(logged, (std::vector<QString>{QStringLiteral("dark"), QStringLiteral("light")}));
}

TEST_F(DesktopPopUpMenuTest, TheDesktopsMenuOpensWhereTheBackgroundIsRightClickedAndSwitchesTheAppearance) {
    // Not in the menu bar, and not for a plain click.
    model().userClick({600, 12}, MouseButton::Right, 0);
    model().userClick({600, 300}, MouseButton::Left, 0);
    EXPECT_FALSE(model().openMenu());

    model().userClick({900, 590}, MouseButton::Left, ModifierFlag::Control);
    auto shown = model().openMenu();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->owner, QStringLiteral("Desktop"));
    EXPECT_LE(shown->frame.right(), 1000);
    EXPECT_LE(shown->frame.bottom(), 600);
    const QJsonObject dump = dumpMenu();
    EXPECT_EQ(dump.value(QStringLiteral("owner")).toString(), QStringLiteral("Desktop"));
    EXPECT_TRUE(dump.value(QStringLiteral("items")).toArray()[0].toObject().value("checked").toBool());

    EXPECT_TRUE(model().chooseMenuItem(QStringLiteral("Dark Appearance")));
    EXPECT_TRUE(model().isDark());
    model().userClick({200, 300}, MouseButton::Right, 0);
    shown = model().openMenu();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->rows[0].checked);
    EXPECT_TRUE(shown->rows[1].checked);
    // Another click anywhere closes it, as another application's menu.
    model().userClick({500, 300}, MouseButton::Left, 0);
    EXPECT_FALSE(model().openMenu());
    EXPECT_TRUE(model().isDark());
}

}  // namespace
}  // namespace platform::desktop
