// Numbers in desktop scripts that go beyond what the desktop or a control can hold are refused with the
// script's line, never converted.

#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

TEST(ScriptNumbers, PointsOutsideTheDesktopAreRefusedWithTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // 1e10, -16777216 and 4e300 are read as numbers but lie beyond the limit, the second by just
    // one, and the message states that limit; inf is not taken as a number at all. The message
    // also names the argument, so Y2 is the fourth number of drag. In the second script the good
    // first line does not save the rest.
    const Case cases[] = {
        {"click 1e10 0",
         "script:1: click: expected a number for X within the desktop (at most 16777215 either way), got "
         "\"1e10\""},
        {"wait 1\nmove 0 -16777216",
         "script:2: move: expected a number for Y within the desktop (at most 16777215 either way), got "
         "\"-16777216\""},
        {"drag 1 2 3 4e300 cmd",
         "script:1: drag: expected a number for Y2 within the desktop (at most 16777215 either way), got "
         "\"4e300\""},
        {"click inf 0", "script:1: click: expected a number for X, got \"inf\""},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(parseScript(QString::fromUtf8(c.script), &error)) << c.script;
        EXPECT_EQ(error.toStdString(), c.message) << c.script;
    }
    // The edge of the desktop itself is a point.
    EXPECT_TRUE(parseScript(QStringLiteral("click 16777215 -16777215\ndrag 0 0 -16777215.0 1"), nullptr));
}

TEST(ScriptNumbers, ControlsRefuseNumbersTheyCannotHold) {
    QSpinBox spin;
    spin.setRange(0, 100);
    QSlider slider;
    slider.setRange(0, 10);
    QComboBox choice;
    choice.addItems({QStringLiteral("one"), QStringLiteral("two")});
    QDoubleSpinBox doubleSpin;

    struct Case {
        QWidget* widget;
        const char* value;
        // Empty means accepted, so a single comparison covers both outcomes.
        std::optional<QString> refusal;
    };
    // The range in these refusals is wider than the control's own: -3e9 lies below the smallest
    // int, -2147483648, and 2147483648 is one above the largest. "nan" is read as a number that
    // fits no range, while "many" is none. A combo box takes an entry's text or an index and
    // answers "no item" when neither fits; "1" is the index of "two".
    const Case cases[] = {
        {&spin, "1e10", QStringLiteral("\"1e10\" is out of the widget's range")},
        {&spin, "-3e9", QStringLiteral("\"-3e9\" is out of the widget's range")},
        {&spin, "nan", QStringLiteral("\"nan\" is out of the widget's range")},
        {&spin, "many", QStringLiteral("\"many\" is no number")},
        {&spin, "1000", std::nullopt},  // held, and kept to the spin box's own range as for a user
        {&slider, "2147483648", QStringLiteral("\"2147483648\" is out of the widget's range")},
        {&slider, "7", std::nullopt},
        {&choice, "1e10", QStringLiteral("no item \"1e10\"")},
        {&choice, "-1e300", QStringLiteral("no item \"-1e300\"")},
        {&choice, "1", std::nullopt},
        {&doubleSpin, "inf", QStringLiteral("\"inf\" is out of the widget's range")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(scriptWidgets::setWidgetValue(c.widget, QString::fromLatin1(c.value)), c.refusal);
    }
    // QSpinBox itself cut the accepted 1000 to its maximum of 100.
    EXPECT_EQ(spin.value(), 100);
    EXPECT_EQ(slider.value(), 7);
    EXPECT_EQ(choice.currentIndex(), 1);
}

}  // namespace
}  // namespace platform::desktop
