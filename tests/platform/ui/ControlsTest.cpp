// The view kit's controls: the tail-eliding label, mnemonics, the switch, the stepper's range, the
// segmented picker's selection and the inline Markdown (escaped before it is read, a Tab stop only
// with a link).

#include "platform/core/VirtualTime.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/MarkdownLabel.h"
#include "platform/ui/SegmentedPicker.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Switch.h"

#include <QSignalSpy>
#include <QTest>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// The tags and the ampersand in the text are there to show that the label takes them as plain
// characters. A minimum width of 0 lets a layout squeeze the label below its text, which is when
// eliding starts.
TEST(ElidingLabel, CutsLongTextAtTheTailAndStaysPlain) {
    ElidingLabel label(QStringLiteral("<b>Bluetooth & Wi-Fi controls</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.minimumSizeHint().width(), 0);
    label.resize(label.sizeHint());
    EXPECT_FALSE(label.isElided());
    // Only the width shrinks, to 60, so the cut comes from missing width and not from missing
    // height.
    label.resize(60, label.sizeHint().height());
    EXPECT_TRUE(label.isElided());
    // Qt reads a single & in a control's text as a mnemonic mark and && as one visible &. Each
    // ampersand is therefore doubled on its own: & becomes &&, and && becomes &&&&.
    EXPECT_EQ(escapeMnemonic(QStringLiteral("Tom & Jerry && Co")), QStringLiteral("Tom && Jerry &&&& Co"));
}

TEST(Switch, APressSlidesTheKnobInVirtualTimeAndTheProgramsChangeJumps) {
    platform::VirtualTime& time = platform::VirtualTime::install();
    Switch toggle(QStringLiteral("Launch at login"));
    toggle.show();
    QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
    EXPECT_GT(toggle.sizeHint().width(), Switch::trackWidth);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(toggle.width() - 5, toggle.height() / 2));
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggled.count(), 1);
    // The virtual clock has not moved since the click, so the switch is already checked while its
    // knob is still on the way. The next 0.3 virtual seconds bring it to the end.
    EXPECT_LT(toggle.knobPosition(), 1.0);
    time.runFor(0.3);
    EXPECT_DOUBLE_EQ(toggle.knobPosition(), 1.0);
    toggle.setChecked(false);
    EXPECT_DOUBLE_EQ(toggle.knobPosition(), 0.0) << "a stored value shows at once, not sliding";
    // toggled reports every change of state, so the program's change counts as well as the press.
    EXPECT_EQ(toggled.count(), 2);
}

TEST(Switch, TheMiniControlSizeHasASmallerTrack) {
    Switch toggle;
    EXPECT_EQ(toggle.sizeHint(), QSize(38, 22));
    toggle.setControlSize(Switch::ControlSize::mini);
    EXPECT_EQ(toggle.sizeHint(), QSize(26, 15));
    // A text adds to the width only; the height stays that of the mini track.
    toggle.setText(QStringLiteral("Wi-Fi"));
    EXPECT_GT(toggle.sizeHint().width(), 26);
    EXPECT_EQ(toggle.sizeHint().height(), 15);
}

TEST(Stepper, StaysInsideItsRange) {
    Stepper stepper;
    stepper.setObjectName(QStringLiteral("interval"));
    stepper.setRange(1, 120);
    stepper.setValue(15);
    QSignalSpy changed(&stepper, &Stepper::valueChanged);
    struct Step {
        int start;
        bool up;
        int expected;
    };
    // Start value, direction and result. At 120 a press up and at 1 a press down leave the value
    // alone, and 119 can still take its last step to 120.
    const Step steps[] = {{15, true, 16}, {15, false, 14}, {120, true, 120}, {1, false, 1}, {119, true, 120}};
    for (const Step& s : steps) {
        // Each row sets its own start, so no row depends on the one before.
        stepper.setValue(s.start);
        (s.up ? stepper.incrementButton() : stepper.decrementButton())->click();
        EXPECT_EQ(stepper.value(), s.expected) << s.start << (s.up ? " up" : " down");
    }
    // Values from the program are clamped too, not refused: 500 gives 120 and -3 gives 1.
    stepper.setValue(500);
    EXPECT_EQ(stepper.value(), 120);
    stepper.setValue(-3);
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_FALSE(stepper.decrementButton()->isEnabled());
    // The button's name is built from the stepper's object name, so a test or script can find it.
    EXPECT_EQ(stepper.incrementButton()->objectName(), QStringLiteral("interval.increment"));
    // The user property is what scripts set and read.
    EXPECT_TRUE(stepper.setProperty("value", 42));
    // setProperty returns true only for a declared property; a misspelt name would merely add a
    // dynamic one and return false.
    EXPECT_EQ(stepper.value(), 42);
    EXPECT_GT(changed.count(), 0);
}

TEST(SegmentedPicker, SelectsByTagOrTitleAndNoneForAnUnknownTag) {
    SegmentedPicker picker;
    picker.setObjectName(QStringLiteral("placement"));
    // Each segment is a title, a symbol name that may be empty, and a tag.
    picker.setSegments({{QStringLiteral("Bar"), {}, QStringLiteral("bar")},
                        {QStringLiteral("Panel"), {}, QStringLiteral("panel")},
                        {QStringLiteral("Off"), QStringLiteral("eye.slash"), QStringLiteral("off")}});
    QSignalSpy activated(&picker, &SegmentedPicker::activated);
    EXPECT_EQ(picker.currentIndex(), -1);
    picker.setSelection(QStringLiteral("panel"));
    EXPECT_EQ(picker.currentIndex(), 1);
    // "Off" matches no tag, only a title, yet selection() still gives the tag "off".
    picker.setSelection(QStringLiteral("Off"));
    EXPECT_EQ(picker.selection(), QStringLiteral("off"));
    picker.setSelection(QStringLiteral("elsewhere"));
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(activated.count(), 0);  // only a press is the user's choice
    picker.segmentButton(0)->click();
    EXPECT_EQ(picker.selection(), QStringLiteral("bar"));
    // This one is an ASSERT because the next line reads the first recorded signal, which must
    // exist.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("bar"));
    picker.segmentButton(0)->click();  // pressing the chosen segment keeps it chosen
    EXPECT_TRUE(picker.segmentButton(0)->isChecked());
    EXPECT_EQ(picker.segmentButton(2)->objectName(), QStringLiteral("placement.off"));
    EXPECT_GE(picker.sizeHint().width(), 3 * 30);
}

TEST(InlineMarkdown, TurnsMarksIntoTagsAfterEscaping) {
    // Markup in the input is escaped, so only the converter's own tags remain. Inside backticks,
    // stars stay as they are. A link's target ends at the first closing bracket: for the
    // javascript case that is the one after the 1, so the last bracket is left as text, and as
    // that scheme makes no link only "click)" remains. Quotes in a target become &#39;, since a
    // bare one would end the single-quoted href. Marks without a partner, and escaped ones, stay
    // as characters.
    const std::pair<const char*, const char*> cases[] = {
        {"plain text", "plain text"},
        {"**bold** and *italic* and _also_", "<b>bold</b> and <i>italic</i> and <i>also</i>"},
        {"run `brisel --settings` now", "run <code>brisel --settings</code> now"},
        {"`**not bold**`", "<code>**not bold**</code>"},
        {"<b>not a tag</b> & co", "&lt;b&gt;not a tag&lt;/b&gt; &amp; co"},
        {"**<script>**", "<b>&lt;script&gt;</b>"},
        {"see [the site](https://example.org/a?b=1&c=2)",
         "see <a href='https://example.org/a?b=1&amp;c=2'>the site</a>"},
        {"[click](javascript:alert(1))", "click)"},
        {"[x](https://e.org/'onmouseover='y)", "<a href='https://e.org/&#39;onmouseover=&#39;y'>x</a>"},
        {"a * b and 2*3", "a * b and 2*3"},
        {"unclosed **bold", "unclosed **bold"},
        {"\\*literal\\*", "*literal*"},
        {"line\nbreak", "line<br>break"},
        {"**bold _and italic_**", "<b>bold <i>and italic</i></b>"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(inlineMarkdownToHtml(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
    MarkdownLabel label(QStringLiteral("**Hi** <i>"));
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    EXPECT_EQ(label.text(), QStringLiteral("<b>Hi</b> &lt;i&gt;"));
}

// Only a text with a link is a stop for Tab; a text without one (an unsafe link stays plain) is none,
// also after it lost its link.
TEST(MarkdownLabel, IsATabStopOnlyWithALink) {
    const std::pair<const char*, bool> cases[] = {
        {"**bold** text", false},
        {"see [the site](https://example.org)", true},
        {"[click](javascript:alert(1))", false},
        {"mail [us](mailto:a@example.org)", true},
    };
    // One label serves all the rows, so their order matters: the third row must take away the Tab
    // stop that the second one gave, and the fourth must bring it back.
    MarkdownLabel label;
    for (const auto& [text, stop] : cases) {
        label.setMarkdown(QString::fromUtf8(text));
        // The focus policy is a set of flags, so only the Tab bit is tested; focus by click may be
        // on or off.
        EXPECT_EQ(bool(label.focusPolicy() & Qt::TabFocus), stop) << text;
    }
}

}  // namespace
