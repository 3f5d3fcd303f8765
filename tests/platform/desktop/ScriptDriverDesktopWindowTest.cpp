// The desktop's window for a person, offscreen: a click on another application's item opens its menu as
// a small Qt menu whose entries choose in the model, and an Alt-drag is a command-drag.

#include "platform/core/VirtualTime.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Scenario.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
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

    QMenu* visibleMenu() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
        }
        return nullptr;
    }

    VirtualTime* time = nullptr;
    std::unique_ptr<DesktopModel> model;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F(ScriptDriverDesktopWindow, ForeignMenusShowAsQtMenusThatChooseInTheModel) {
    const StatusItemRecord note = item(QStringLiteral("Notefox"));
    const QPointF at(note.x + note.width / 2, 12);
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseButtonRelease, at);
    time->runUntilIdle();
    ASSERT_TRUE(model->openMenu());
    QMenu* menu = visibleMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Quit Notefox"));

    menu->actions()[1]->trigger();
    time->runUntilIdle();
    EXPECT_FALSE(model->openMenu());
    EXPECT_FALSE(model->isRunning(QStringLiteral("Notefox")));
    EXPECT_EQ(visibleMenu(), nullptr);
}

TEST_F(ScriptDriverDesktopWindow, AMenuDismissedWithoutAChoiceClosesInTheModel) {
    const StatusItemRecord note = item(QStringLiteral("Notefox"));
    const QPointF at(note.x + note.width / 2, 12);
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseButtonRelease, at);
    time->runUntilIdle();
    QMenu* menu = visibleMenu();
    ASSERT_NE(menu, nullptr);
    menu->close();
    time->runUntilIdle();
    EXPECT_FALSE(model->openMenu());
    EXPECT_TRUE(model->isRunning(QStringLiteral("Notefox")));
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
