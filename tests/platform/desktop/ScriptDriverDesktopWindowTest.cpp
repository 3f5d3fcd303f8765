// The desktop's window for a person, offscreen: a click on another application's item opens its menu,
// drawn inside the window, whose rows choose in the model; Brisel's own menus open their submenus beside
// their row; and an Alt-drag is a command-drag.

#include "platform/core/VirtualTime.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Scenario.h"

#include "platform/api/Time.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace platform::desktop {
namespace {

const char* const kScenario = R"({
  "applications": [
    { "name": "Notefox", "items": [ { "width": 22, "menu": ["About Notefox", "Quit Notefox"] } ] },
    { "name": "Alpha", "items": [ { "width": 30 } ] }
  ]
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

    VirtualTime* time = nullptr;
    std::unique_ptr<DesktopModel> model;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F(ScriptDriverDesktopWindow, ForeignMenusAreDrawnInTheWindowAndChooseInTheModel) {
    const StatusItemRecord note = item(QStringLiteral("Notefox"));
    click(QPointF(note.x + note.width / 2, 12));
    const auto menu = model->openMenu();
    ASSERT_TRUE(menu);
    // No window of its own: the menu's panel is part of the desktop's picture.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 1);
    const QPointF inMenu(menu->frame.center().x(), menu->frame.top() + 2);
    const QColor panel = pixel(inMenu);

    click(rowCenter(QStringLiteral("Quit Notefox")));
    EXPECT_FALSE(model->openMenu());
    EXPECT_FALSE(model->isRunning(QStringLiteral("Notefox")));
    EXPECT_NE(pixel(inMenu), panel);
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
