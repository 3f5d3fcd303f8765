// The desktop's window for a person, offscreen: a click on another application's item opens its menu,
// drawn on the menu layer in front of every window, whose rows choose in the model; Brisel's own menus
// open their submenus beside their row; while Brisel tracks a menu, a press on another window only
// closes it and keys go to it; a right click on the background (also where another application's
// window, which it does not draw, stands) opens the desktop's menu, which switches the appearance; and an
// Alt-drag is a command-drag.

#include "platform/core/VirtualTime.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Scenario.h"

#include "platform/api/Time.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace platform::desktop {
namespace {

const char* const kScenario = R"({
  "applications": [
    { "name": "Notefox", "items": [ { "width": 22, "menu": ["About Notefox", "Quit Notefox"] } ] },
    { "name": "Alpha", "items": [ { "width": 30 } ] }
  ],
  "windows": [ { "layer": 0, "owner": "Notefox", "name": "Notes", "bounds": [500, 300, 300, 200] } ]
})";

class ScriptDriverDesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        time = &VirtualTime::install();
        QString error;
        auto scenario = parseScenario(kScenario, &error);
        ASSERT_TRUE(scenario) << error.toStdString();
        model = std::make_unique<DesktopModel>(*scenario, DesktopModel::Hooks{});
        window = std::make_unique<DesktopWindow>(*model);
        window->showOnPrimaryScreen();
    }

    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(window.get(), &event);
    }

    StatusItemRecord item(const QString& owner) const {
        for (const StatusItemRecord& i : model->barItems()) {
            if (i.owner == owner) return i;
        }
        ADD_FAILURE() << "no item of " << owner.toStdString();
        return {};
    }

    void click(QPointF at) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        time->runUntilIdle();
    }

    QPointF rowCenter(const QString& title) const {
        const auto menu = model->openMenu();
        if (menu) {
            for (const MenuRow& row : menu->rows) {
                if (row.title == title) return row.frame.center();
            }
        }
        ADD_FAILURE() << "no open row " << title.toStdString();
        return {};
    }

    QColor pixel(QPointF at) const { return window->grab().toImage().pixelColor(at.toPoint()); }
    // The layer the open menus are drawn on, when it shows.
    static QWidget* menuLayer() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"desktopMenus" && top->isVisible()) return top;
        }
        return nullptr;
    }

    VirtualTime* time = nullptr;
    std::unique_ptr<DesktopModel> model;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F(ScriptDriverDesktopWindow, ForeignMenusAreDrawnInTheWindowAndChooseInTheModel) {
    const StatusItemRecord note = item(QStringLiteral("Notefox"));
    click(QPointF(note.x + note.width / 2, 12));
    const auto menu = model->openMenu();
    ASSERT_TRUE(menu);
    // Drawn on the layer in front, which stands where the window does and covers the menu alone.
    QWidget* layer = menuLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), window->geometry());
    const QPointF inMenu(menu->frame.center().x(), menu->frame.top() + 2);
    EXPECT_TRUE(layer->mask().contains(inMenu.toPoint()));
    EXPECT_FALSE(layer->mask().contains(QPoint(600, 400)));
    EXPECT_NE(layer->grab().toImage().pixelColor(inMenu.toPoint()), pixel(inMenu));

    // A click on the layer reaches the menu's row.
    const QPointF quit = rowCenter(QStringLiteral("Quit Notefox"));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, quit, layer->mapToGlobal(quit), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(layer, &event);
    }
    time->runUntilIdle();
    EXPECT_FALSE(model->openMenu());
    EXPECT_FALSE(model->isRunning(QStringLiteral("Notefox")));
    EXPECT_EQ(menuLayer(), nullptr);
}

TEST_F(ScriptDriverDesktopWindow, WhileBriselTracksAMenuAnotherWindowsPressOnlyClosesItAndKeysGoToIt) {
    QWidget other;
    other.setGeometry(100, 100, 300, 200);
    auto* button = new QPushButton(QStringLiteral("Press"), &other);
    button->setGeometry(10, 10, 100, 30);
    other.show();
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    auto menu = std::make_shared<Menu>();
    QString chosen;
    for (const char* title : {"One", "Two", "Three"}) {
        menu->addItem(QString::fromLatin1(title), [&chosen](MenuItem& item) { chosen = item.title; });
    }
    const auto key = [&](Qt::Key code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    };

    // A press on the button while the menu is open closes the menu and reaches nothing else.
    mainQueue::async([&] {
        const QPointF at = button->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(button, &event);
        }
    });
    EXPECT_FALSE(model->popUpMenu(menu, menu->items[0], QRectF(700, 300, 120, 22)));
    time->runUntilIdle();
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(chosen.isEmpty());

    // Keys pressed in another window move the highlight and choose.
    mainQueue::async([&] {
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(model->popUpMenu(menu, menu->items[0], QRectF(700, 300, 120, 22)));
    EXPECT_EQ(chosen, QStringLiteral("Two"));
    EXPECT_EQ(pressed, 0);

    // With no menu open the button is pressed as usual.
    button->click();
    EXPECT_EQ(pressed, 1);
}

TEST_F(ScriptDriverDesktopWindow, ARightClickOnTheBackgroundOpensTheDesktopsMenuWhichSwitchesTheAppearance) {
    // Over another application's window, which the desktop's window does not draw: the person sees the
    // background there.
    const QPointF background(600, 400);
    const QColor light = pixel(background);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, background, window->mapToGlobal(background), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }
    time->runUntilIdle();
    const auto menu = model->openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->owner, QStringLiteral("Desktop"));
    EXPECT_EQ(menu->frame.topLeft(), background);
    ASSERT_EQ(menu->rows.size(), 2u);
    EXPECT_TRUE(menu->rows[0].checked);
    EXPECT_FALSE(menu->rows[1].checked);

    click(rowCenter(QStringLiteral("Dark Appearance")));
    EXPECT_FALSE(model->openMenu());
    EXPECT_TRUE(model->isDark());
    EXPECT_NE(pixel(background), light);
}

TEST_F(ScriptDriverDesktopWindow, AMenuDismissedWithoutAChoiceClosesInTheModel) {
    const StatusItemRecord note = item(QStringLiteral("Notefox"));
    const QPointF at(note.x + note.width / 2, 12);
    for (const bool byKey : {true, false}) {
        click(at);
        ASSERT_TRUE(model->openMenu());
        if (byKey) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &escape);
        } else {
            click(QPointF(600, 400));
        }
        time->runUntilIdle();
        EXPECT_FALSE(model->openMenu()) << (byKey ? "Escape" : "a click elsewhere");
        EXPECT_TRUE(model->isRunning(QStringLiteral("Notefox")));
    }
}

TEST_F(ScriptDriverDesktopWindow, AnOwnSubmenuOpensBesideItsRowAndChoosesThere) {
    const quint32 own = model->createOwnItem(24);
    auto menu = std::make_shared<Menu>();
    QString chosen;
    menu->addItem(QStringLiteral("Show"), [&](MenuItem&) { chosen = QStringLiteral("Show"); });
    auto styles = std::make_shared<Menu>();
    styles->addItem(QStringLiteral("Grid"), [&](MenuItem&) { chosen = QStringLiteral("Grid"); });
    menu->addItem(QStringLiteral("Design"), nullptr)->submenu = styles;
    model->setOwnItemMenu(own, menu);

    // The menu is tracked inside `performClick`; the pointer acts on it from the main queue meanwhile.
    mainQueue::async([&] {
        const QPointF design = rowCenter(QStringLiteral("Design"));
        mouse(QEvent::MouseMove, design);
        // A press on the submenu's row keeps the menu open.
        click(design);
        ASSERT_TRUE(model->openMenu());
        // The menu stands at the display's right end, so its submenu opens on its left, at the row's
        // height, as wide as the menu.
        const QRectF frame = model->openMenu()->frame;
        const QPointF grid(frame.left() - frame.width() / 2, design.y());
        mouse(QEvent::MouseMove, grid);
        click(grid);
    });
    model->performClick(own);
    time->runUntilIdle();
    EXPECT_EQ(chosen, QStringLiteral("Grid"));
    EXPECT_FALSE(model->openMenu());
}

TEST_F(ScriptDriverDesktopWindow, AnAltDragIsACommandDrag) {
    const StatusItemRecord alpha = item(QStringLiteral("Alpha"));
    const StatusItemRecord note = item(QStringLiteral("Notefox"));
    ASSERT_LT(alpha.x, note.x);
    // Alpha, left of Notefox, to Notefox's left edge + its width: right of Notefox.
    const QPointF from(alpha.x + alpha.width / 2, 12);
    const QPointF to(from.x() + (note.x + note.width - alpha.x) + 1, 12);
    mouse(QEvent::MouseButtonPress, from, Qt::AltModifier);
    mouse(QEvent::MouseMove, QPointF(from.x() + 10, 12), Qt::AltModifier);
    mouse(QEvent::MouseButtonRelease, to, Qt::AltModifier);
    time->runUntilIdle();
    EXPECT_GT(item(QStringLiteral("Alpha")).x, item(QStringLiteral("Notefox")).x);
    EXPECT_FALSE(model->openMenu());
    // Without Alt the same drag moves nothing.
    const StatusItemRecord moved = item(QStringLiteral("Alpha"));
    const QPointF back(moved.x + moved.width / 2, 12);
    mouse(QEvent::MouseButtonPress, back);
    mouse(QEvent::MouseMove, QPointF(back.x() - 40, 12));
    mouse(QEvent::MouseButtonRelease, QPointF(back.x() - 40, 12));
    time->runUntilIdle();
    EXPECT_EQ(item(QStringLiteral("Alpha")).x, moved.x);
}

}  // namespace
}  // namespace platform::desktop
