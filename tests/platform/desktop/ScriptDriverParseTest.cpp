// Reading desktop scripts: every command's shape, comments and blank lines, and the message of the first
// malformed line.

#include "platform/desktop/ScriptCommand.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// Parses a script that must hold exactly one command. On failure it records the fault and returns
// an empty command, so the caller's checks still run; the ASSERT macros cannot be used in a
// function that returns a value.
ScriptCommand only(const QString& line) {
    QString error;
    auto commands = parseScript(line, &error);
    EXPECT_TRUE(commands) << error.toStdString();
    // The first test has to come first, since `size` may not be asked of a result that is not
    // there.
    if (!commands || commands->size() != 1) {
        ADD_FAILURE() << "expected one command from: " << line.toStdString();
        return {};
    }
    return commands->front();
}

// Checks how each command spreads its words over the fields: numbers in written order, flags as
// booleans, and words in `text` and `value`.
TEST(ScriptDriverParse, ReadsEveryCommand) {
    auto click = only(QStringLiteral("click 1200.5 12 ctrl right"));
    EXPECT_EQ(click.kind, Kind::Click);
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(click.numbers, (std::vector<double>{1200.5, 12}));
    EXPECT_TRUE(click.right);
    EXPECT_TRUE(click.control);
    EXPECT_FALSE(click.command);
    EXPECT_FALSE(click.option);

    auto drag = only(QStringLiteral("drag 900 12 860 12 cmd"));
    EXPECT_EQ(drag.kind, Kind::Drag);
    EXPECT_EQ(drag.numbers, (std::vector<double>{900, 12, 860, 12}));
    EXPECT_TRUE(drag.command);

    // The name runs to the end of the line, so it needs no quotes despite its space.
    auto launch = only(QStringLiteral("launch Control Center"));
    EXPECT_EQ(launch.kind, Kind::Launch);
    EXPECT_EQ(launch.text, QStringLiteral("Control Center"));

    // Two words form the command here, and `name` holds both. Spaces around the title are dropped,
    // those inside it are kept.
    auto choose = only(QStringLiteral("menu choose   Quit Notefox  "));
    EXPECT_EQ(choose.kind, Kind::MenuChoose);
    EXPECT_EQ(choose.name, QStringLiteral("menu choose"));
    EXPECT_EQ(choose.text, QStringLiteral("Quit Notefox"));

    // Quotes are the way to keep spaces at the ends, which would otherwise be trimmed.
    auto quoted = only(QStringLiteral("activate \" cmd \""));
    EXPECT_EQ(quoted.text, QStringLiteral(" cmd "));

    // The first word after the command is the widget's name, and all the rest, spaces included, is
    // the value.
    auto set = only(QStringLiteral("ui set searchField two words"));
    EXPECT_EQ(set.kind, Kind::UiSet);
    EXPECT_EQ(set.text, QStringLiteral("searchField"));
    EXPECT_EQ(set.value, QStringLiteral("two words"));

    auto grant = only(QStringLiteral("grant location authorizedWhenInUse"));
    EXPECT_EQ(grant.kind, Kind::Grant);
    EXPECT_EQ(grant.text, QStringLiteral("location"));
    EXPECT_EQ(grant.value, QStringLiteral("authorizedWhenInUse"));

    EXPECT_EQ(only(QStringLiteral("wait 0.25")).numbers, (std::vector<double>{0.25}));
    EXPECT_EQ(only(QStringLiteral("key a")).text, QStringLiteral("a"));
    EXPECT_EQ(only(QStringLiteral("key Escape")).kind, Kind::Key);
    EXPECT_EQ(only(QStringLiteral("displays none")).text, QStringLiteral("none"));
    auto appearance = only(QStringLiteral("appearance dark"));
    EXPECT_EQ(appearance.kind, Kind::Appearance);
    EXPECT_EQ(appearance.text, QStringLiteral("dark"));
    EXPECT_EQ(only(QStringLiteral("appearance light")).text, QStringLiteral("light"));
    EXPECT_EQ(only(QStringLiteral("menu close")).kind, Kind::MenuClose);
    EXPECT_EQ(only(QStringLiteral("ui click okButton")).kind, Kind::UiClick);
    EXPECT_EQ(only(QStringLiteral("dump bar")).text, QStringLiteral("bar"));
    EXPECT_EQ(only(QStringLiteral("screenshot shots/a b.png")).text, QStringLiteral("shots/a b.png"));
}

TEST(ScriptDriverParse, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    QString error;
    // Seven lines, of which 3, 4 and 7 hold commands. The last ones end in a carriage return and a
    // line feed.
    auto commands = parseScript(QStringLiteral("# desktop: default.json\n\n  wait 1   # a second\n"
                                               "menu choose C#\n\t\n#dump bar\r\ndump log\r\n"),
                                &error);
    ASSERT_TRUE(commands) << error.toStdString();
    ASSERT_EQ(commands->size(), 3u);
    // Skipped lines still count, so the number is the one an editor shows.
    EXPECT_EQ((*commands)[0].line, 3);
    // A `#` inside a word belongs to the text. The one after `wait 1` follows a space and starts a
    // comment.
    EXPECT_EQ((*commands)[1].text, QStringLiteral("C#"));
    EXPECT_EQ((*commands)[1].line, 4);
    // Also shows that the carriage return is removed, or the text would end with it.
    EXPECT_EQ((*commands)[2].text, QStringLiteral("log"));
    EXPECT_EQ((*commands)[2].line, 7);
}

// Each message is `script:`, the line number, the command and the reason. Rewording one, or adding
// a key, a flag or a dump target to a list it quotes, means changing its row.
TEST(ScriptDriverParse, NamesTheLineAndTheFault) {
    struct Case {
        const char* script;
        const char* message;
    };
    // One bad line refuses the whole script, even after a good one, as with `fly 3`. `nan` gets
    // the message for a non-number: it compares false with everything, so a check for negative
    // times would not stop it. The command is named as far as it was recognised: `menu open` is
    // reported under `menu`, but `menu choose` without a title under both words.
    const Case cases[] = {
        {"wait 1\nfly 3", "script:2: fly: unknown command"},
        {"wait", "script:1: wait: expected the seconds to wait"},
        {"wait -1", "script:1: wait: cannot wait a negative time"},
        {"wait soon", "script:1: wait: expected a number for seconds, got \"soon\""},
        {"wait nan", "script:1: wait: expected a number for seconds, got \"nan\""},
        {"click 10", "script:1: click: expected 2 numbers"},
        {"click 10 y", "script:1: click: expected a number for Y, got \"y\""},
        {"click 1 2 shift", "script:1: click: unknown flag \"shift\" (allowed: right ctrl cmd alt)"},
        {"click 1 2 cmd cmd", "script:1: click: flag \"cmd\" given twice"},
        {"drag 1 2 3 4 alt", "script:1: drag: unknown flag \"alt\" (allowed: cmd)"},
        {"move 1 2 3", "script:1: move: unexpected \"3\""},
        {"key F13",
         "script:1: key: unknown key \"F13\" (a character or one of Return Escape Tab Space "
         "Backspace Delete Up Down Left Right)"},
        {"launch", "script:1: launch: expected an application's name"},
        {"grant camera true", "script:1: grant: unknown permission \"camera\""},
        {"grant screen maybe", "script:1: grant: unknown value \"maybe\" (one of true false)"},
        {"grant location always",
         "script:1: grant: unknown value \"always\" (one of notDetermined restricted "
         "denied authorizedAlways authorizedWhenInUse)"},
        {"displays off", "script:1: displays: expected \"none\" or \"back\""},
        {"appearance", "script:1: appearance: expected \"light\" or \"dark\""},
        {"appearance dim", "script:1: appearance: expected \"light\" or \"dark\""},
        {"appearance dark now", "script:1: appearance: unexpected \"now\""},
        {"menu open", "script:1: menu: expected \"choose TITLE\" or \"close\""},
        {"\n\nmenu choose", "script:3: menu choose: expected an item's title"},
        {"ui set onlyName", "script:1: ui set: expected a widget's object name and a value"},
        {"dump everything",
         "script:1: dump: expected one of bar windows menu panel settings overlay defaults "
         "log pointer"},
        {"screenshot", "script:1: screenshot: expected a file path"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left from the row before cannot pass for this one.
        QString error;
        EXPECT_FALSE(parseScript(QString::fromUtf8(c.script), &error)) << c.script;
        // The script is printed with a failure because all rows share this one test.
        EXPECT_EQ(error.toStdString(), c.message) << c.script;
    }
}

}  // namespace
}  // namespace platform::desktop
