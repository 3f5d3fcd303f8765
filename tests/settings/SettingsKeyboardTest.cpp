// The settings by keyboard: on every tab, in both hiding modes and both writing directions, Tab visits
// only the controls that act (the tab strip first), top to bottom, each with its focus ring whole
// around it; Space or Return (the arrow keys for the stepper) acts on the control with the focus.

#include "engines/MenuBarHideEngine.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/SegmentedPicker.h"
#include "platform/ui/Stepper.h"
#include "settings/DetectedItemRow.h"
#include "settings/MenuBarAppRow.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"

#include "settings/SettingsDesktop.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "support/QtPrinters.h"
#include "support/ScopedLauncher.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::FocusRing;
using platform::ui::SegmentedPicker;
using platform::ui::Stepper;

// The language picker opens a menu that the test would have to track: Space and Return on it are
// tested with the Language tab.
const QString kLanguagePicker = QStringLiteral("language");

class SettingsKeyboardTest : public ::testing::Test {
protected:
    SettingsKeyboardTest() : desk(SettingsDesktop::shared()) { desk.reset(); }

    // The settings view as a window of its own, in that hiding mode and direction, on `tab`, with the
    // focus on the view itself, as when the window opens.
    std::unique_ptr<SettingsView> open(SettingsTab tab, bool engine, Qt::LayoutDirection direction) {
        state.setTab(tab);
        SettingsEnvironment environment = SettingsEnvironment::standard(state);
        environment.usesEngine = [engine] { return engine; };
        auto view = std::make_unique<SettingsView>(environment);
        view->setLayoutDirection(direction);
        view->show();
        QApplication::setActiveWindow(view.get());
        view->setFocus(Qt::OtherFocusReason);
        desk.settle();
        return view;
    }

    // The controls Tab visits from the start, once round, and where each stands in its view (a
    // scrolled page as it stands unscrolled). Each one's ring is looked at while it has the focus.
    struct Stop {
        QWidget* control;
        QRect place;
    };
    std::vector<Stop> walk(QWidget* view) {
        std::vector<Stop> stops;
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            desk.settle();
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus == view || (!stops.empty() && focus == stops.front().control)) break;
            stops.push_back({focus, unscrolledPlace(focus)});
            expectWholeRing(focus);
        }
        return stops;
    }

    static QRect unscrolledPlace(QWidget* control) {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                QWidget* page = area->viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
                const QPoint inPage = control->mapTo(page, QPoint());
                return QRect(inPage + area->viewport()->mapTo(control->window(), QPoint()), control->size());
            }
        }
        return QRect(control->mapTo(control->window(), QPoint()), control->size());
    }

    static QStringList names(const std::vector<Stop>& stops) {
        QStringList out;
        for (const Stop& stop : stops) out << stop.control->objectName();
        return out;
    }

    // The focus ring shows, reaches out around the whole control and is cut by nothing: not by the
    // widget it stands in, nor by the scroll view the control scrolls in.
    static void expectWholeRing(QWidget* control) {
        const FocusRing* ring = FocusRing::of(control);
        ASSERT_NE(ring, nullptr) << control->objectName().toStdString();
        ASSERT_TRUE(ring->isShown()) << control->objectName().toStdString();
        const QWidget* drawn = ring->view();
        const QRect around = drawn->geometry();
        const QRect bounds(control->mapTo(drawn->parentWidget(), QPoint()), control->size());
        const int reach = static_cast<int>(FocusRing::thickness);
        EXPECT_TRUE(around.contains(bounds.adjusted(-reach, -reach, reach, reach)))
            << control->objectName().toStdString();
        EXPECT_TRUE(drawn->parentWidget()->rect().contains(around)) << control->objectName().toStdString();
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                const QRect inViewport(drawn->mapTo(area->viewport(), QPoint()), drawn->size());
                EXPECT_TRUE(area->viewport()->rect().contains(inViewport))
                    << control->objectName().toStdString();
            }
        }
    }

    // Each stop stands below the one before or, in the same row, after it in the reading direction.
    static void expectTopToBottom(const std::vector<Stop>& stops, Qt::LayoutDirection direction) {
        for (size_t i = 1; i < stops.size(); ++i) {
            const QRect& before = stops[i - 1].place;
            const QRect& after = stops[i].place;
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            const bool later =
                direction == Qt::RightToLeft ? after.right() < before.left() : after.left() > before.right();
            EXPECT_TRUE(sameRow ? later : after.top() >= before.bottom())
                << stops[i - 1].control->objectName().toStdString() << " then "
                << stops[i].control->objectName().toStdString();
        }
    }

    SettingsDesktop& desk;
    SettingsState state;
};

struct TabCase {
    SettingsTab tab;
    bool engine;
    QStringList stops;
};

std::vector<TabCase> tabCases() {
    const QStringList tiles{"systemTile.sys.cpu", "systemTile.sys.ram", "systemTile.sys.disk",
                            "systemTile.sys.net", "systemTile.sys.batt"};
    QStringList systemItems;
    for (const auto& known : MenuBarHideEngine::knownSystemItems())
        systemItems << QStringLiteral("systemItem.%1").arg(known.id);
    return {
        {SettingsTab::general,
         false,
         {"tab", "launchAtLogin", "enableAlwaysHidden", "autoRehide", "rehideInterval", "revealOnHover",
          "showSystemTiles", "showWeather"}},
        {SettingsTab::general,
         true,
         {"tab", "launchAtLogin", "autoRehide", "rehideInterval", "revealOnHover"}},
        // The detected list as it stands after it changed order (see the test).
        {SettingsTab::menubar, false,
         QStringList{"tab", "arrange", "openControlCenter"} + tiles +
             QStringList{DetectedItemRow::pickerName("n:B"), DetectedItemRow::pickerName("n:A"),
                         DetectedItemRow::pickerName("n:C")}},
        {SettingsTab::menubar, true,
         QStringList{"tab", "rescan", MenuBarAppRow::switchName("com.b"),
                     MenuBarAppRow::switchName("com.a")} +
             systemItems + QStringList{"spotlight"}},
        {SettingsTab::language, false, {"tab", kLanguagePicker, "restart"}},
        {SettingsTab::about, false, {"tab"}},
    };
}

// Lists that the pages make their rows for while they show, then change the order of: rows made later
// stand above rows made earlier.
void changeListsWhileShown(SettingsDesktop& desk) {
    ScannerModel::shared().setDetected({detectedItem("n:A", "Alpha"), detectedItem("n:C", "Gamma")});
    ScannerModel::shared().setMenuBarApps({{"com.a", "Alpha"}});
    desk.settle();
    ScannerModel::shared().setDetected(
        {detectedItem("n:B", "Beta"), detectedItem("n:A", "Alpha"), detectedItem("n:C", "Gamma")});
    ScannerModel::shared().setMenuBarApps({{"com.b", "Beta"}, {"com.a", "Alpha"}});
    desk.settle();
}

TEST_F(SettingsKeyboardTest, TabVisitsOnlyTheControlsThatActTopToBottomEachInAWholeRing) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const TabCase& c : tabCases()) {
            SCOPED_TRACE(toString(c.tab).toStdString() + (c.engine ? " engine" : "") +
                         (direction == Qt::RightToLeft ? " right to left" : ""));
            desk.reset();
            const auto view = open(c.tab, c.engine, direction);
            changeListsWhileShown(desk);
            const std::vector<Stop> stops = walk(view.get());
            EXPECT_EQ(names(stops), c.stops);
            expectTopToBottom(stops, direction);
            view->setFocus(Qt::OtherFocusReason);
            for (const Stop& stop : stops) {
                const FocusRing* ring = FocusRing::of(stop.control);
                EXPECT_FALSE(ring && ring->isShown())
                    << "without the focus " << stop.control->objectName().toStdString();
            }
        }
    }
}

// Presses `key` on the control after giving it the focus.
void press(QWidget* control, Qt::Key key) {
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, key);
}

TEST_F(SettingsKeyboardTest, SpaceOrReturnActsOnTheControlWithTheFocus) {
    int restarts = 0;
    const testSupport::ScopedLauncher launcher([&restarts](const QString&, const QStringList&) {
        ++restarts;
        return platform::process::LaunchOutcome::failed;
    });
    for (const TabCase& c : tabCases()) {
        SCOPED_TRACE(toString(c.tab).toStdString() + (c.engine ? " engine" : ""));
        for (const QString& name : c.stops) {
            if (name == kLanguagePicker) continue;
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
                SCOPED_TRACE(name.toStdString() + (key == Qt::Key_Space ? " Space" : " Return"));
                desk.reset();
                const auto view = open(c.tab, c.engine, Qt::LeftToRight);
                changeListsWhileShown(desk);
                QWidget* control = view->findChild<QWidget*>(name);
                ASSERT_NE(control, nullptr);
                if (auto* picker = qobject_cast<SegmentedPicker*>(control)) {
                    // The ring comes in on the chosen segment; Right moves it on, and the key chooses
                    // the segment in the ring.
                    QSignalSpy activated(picker, &SegmentedPicker::activated);
                    const int chosen = picker->currentIndex();
                    const bool last = chosen + 1 == static_cast<int>(picker->segments().size());
                    const int next = last ? chosen - 1 : chosen + 1;
                    press(picker, last ? Qt::Key_Left : Qt::Key_Right);
                    EXPECT_EQ(picker->focusedIndex(), next);
                    QTest::keyClick(picker, key);
                    ASSERT_EQ(activated.count(), 1);
                    EXPECT_EQ(activated.front().front().toString(),
                              picker->segments()[static_cast<size_t>(next)].tag);
                    EXPECT_EQ(picker->currentIndex(), next);
                } else if (auto* stepper = qobject_cast<Stepper*>(control)) {
                    // The stepper steps with the arrow keys.
                    if (key == Qt::Key_Return) continue;
                    const int before = stepper->value();
                    press(stepper, Qt::Key_Up);
                    EXPECT_EQ(stepper->value(), before + 1);
                    QTest::keyClick(stepper, Qt::Key_Down);
                    EXPECT_EQ(stepper->value(), before);
                    EXPECT_EQ(Preferences::shared().rehideInterval(), before);
                } else {
                    auto* button = qobject_cast<QAbstractButton*>(control);
                    ASSERT_NE(button, nullptr);
                    QSignalSpy clicked(button, &QAbstractButton::clicked);
                    const bool wasOn = button->isChecked();
                    press(button, key);
                    EXPECT_EQ(clicked.count(), 1);
                    if (button->isCheckable()) {
                        EXPECT_NE(button->isChecked(), wasOn);
                    }
                }
                desk.settle();
            }
        }
    }
    // The buttons' own actions ran: arrange mode was asked for and the restart was tried, once per key.
    EXPECT_EQ(restarts, 2);
}

}  // namespace
