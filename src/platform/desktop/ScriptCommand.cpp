/*
 * Turns a script's text into commands, at most one per line. parseScript cuts each line's comment,
 * splits the rest into words and hands both forms to readLine, which picks a branch by the first
 * word and fills one ScriptCommand through the small readers for points, flags and text. A refusal
 * travels back as a plain false while its message waits in the line's Reader. The first refusal
 * drops the commands read before it, so a caller gets a whole script or nothing. The word lists at
 * the end are the vocabulary these checks accept, and ScriptDriver compares against the same
 * spellings when it runs the commands.
 */
#include "platform/desktop/ScriptCommand.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::desktop {

namespace {

using Kind = ScriptCommand::Kind;

// A `#` at the start of a line or after a blank starts a comment, so titles such as "C#" stay whole.
QString withoutComment(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        // For "launch C# # editor" the first # follows a letter and stays, the second follows a
        // blank and cuts, which leaves "launch C# ". Quotes play no part in this test.
        if (line[i] == u'#' && (i == 0 || line[i - 1].isSpace())) return line.left(i);
    }
    return line;
}

// A text argument is the rest of the line; surrounding double quotes are dropped, so a name can keep
// blanks at its ends or look like a flag.
QString textArgument(const QString& rest) {
    QString text = rest.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // Trimming comes first, so blanks inside the quotes survive: five characters of quote, blank,
    // a, blank, quote become the three between the quotes.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
    return text;
}

// Holds what goes in front of a line's messages, and the message itself once something is refused.
// The menu and ui branches of readLine change the name to the two-word form.
struct Reader {
    int line;
    QString name;
    QString error;

    // Answers false so that a caller can record the message and refuse in one return statement.
    // Name and message go in through a single arg() call, so a "%1" typed in a script is not taken
    // for a placeholder.
    bool fail(const QString& message) {
        error = QStringLiteral("script:%1: %2: %3").arg(line).arg(name, message);
        return false;
    }

    bool number(const QString& word, const char* what, double& out) {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            return fail(
                QStringLiteral("expected a number for %1, got \"%2\"").arg(QLatin1String(what), word));
        }
        out = value;
        return true;
    }
};

// The largest coordinate a desktop holds: the largest size Qt gives a window, which also keeps every
// point clear of the ends of Qt's integer coordinates.
constexpr double kMaxCoordinate = 16777215;

// Appends `count` numbers, starting at words[from], to the command in the order written; `names`
// needs at least `count` entries. With "drag 1 2 3" the fourth round looks for word 4 of a
// four-word line and refuses.
bool readPoint(Reader& reader, const QStringList& words, qsizetype from, const char* const* names, int count,
               ScriptCommand& command) {
    for (int i = 0; i < count; ++i) {
        if (from + i >= words.size()) {
            return reader.fail(QStringLiteral("expected %1 numbers").arg(count));
        }
        double value = 0;
        if (!reader.number(words[from + i], names[i], value)) return false;
        // The limit itself is allowed on both sides of zero. The message prints it with format 'f'
        // and no decimals, because the default format would give an exponent.
        if (std::abs(value) > kMaxCoordinate) {
            return reader.fail(
                QStringLiteral("expected a number for %1 within the desktop (at most %2 either "
                               "way), got \"%3\"")
                    .arg(QLatin1String(names[i]))
                    .arg(kMaxCoordinate, 0, 'f', 0)
                    .arg(words[from + i]));
        }
        command.numbers.push_back(value);
    }
    return true;
}

// Takes every word from `from` to the end of the line, in any order, so the commands that use it
// need no separate check for surplus words. With no words left it succeeds and leaves the flags
// unset.
bool readFlags(Reader& reader, const QStringList& words, qsizetype from, const QStringList& allowed,
               ScriptCommand& command) {
    QStringList seen;
    for (qsizetype i = from; i < words.size(); ++i) {
        const QString& flag = words[i];
        if (!allowed.contains(flag)) {
            return reader.fail(
                QStringLiteral("unknown flag \"%1\" (allowed: %2)").arg(flag, allowed.join(u' ')));
        }
        if (seen.contains(flag)) return reader.fail(QStringLiteral("flag \"%1\" given twice").arg(flag));
        seen.push_back(flag);
        // The word has passed the allowed list by now, so a drag gets no further than "cmd" here.
        if (flag == u"right") command.right = true;
        if (flag == u"ctrl") command.control = true;
        if (flag == u"cmd") command.command = true;
        if (flag == u"alt") command.option = true;
    }
    return true;
}

// Refuses a missing text and an empty pair of quotes alike, while quoted blanks count as text.
bool readText(Reader& reader, const QString& rest, const char* what, QString& out) {
    out = textArgument(rest);
    if (out.isEmpty()) return reader.fail(QStringLiteral("expected %1").arg(QLatin1String(what)));
    return true;
}

// The text after the first `count` words of `line`.
QString restAfterWords(const QString& line, int count) {
    // Cuts words off the raw line instead of joining the split ones, so runs of blanks inside a
    // title are kept. Each round removes leading blanks and one word; a line with too few words
    // gives an empty rest.
    static const QRegularExpression leadingWord(QStringLiteral("^\\s*\\S+"));
    QString rest = line;
    for (int i = 0; i < count; ++i) {
        const auto match = leadingWord.match(rest);
        rest = match.hasMatch() ? rest.mid(match.capturedEnd()) : QString();
    }
    return rest;
}

// Needs at least one word, which parseScript ensures by skipping blank lines. Both forms of the
// line are used: `words` for single-word arguments, `line` for text that may hold blanks. A
// refused command may be partly filled, and the caller drops it.
bool readLine(Reader& reader, const QString& line, const QStringList& words, ScriptCommand& command) {
    const QString& head = words[0];
    // `count` includes the command word: "wait 1 2" has three words against a limit of two, and
    // the message names words[2], the "2".
    const auto noMoreThan = [&](qsizetype count) {
        if (words.size() > count) {
            return reader.fail(QStringLiteral("unexpected \"%1\"").arg(words[count]));
        }
        return true;
    };

    if (head == u"wait") {
        command.kind = Kind::Wait;
        if (words.size() < 2) return reader.fail(QStringLiteral("expected the seconds to wait"));
        double seconds = 0;
        if (!reader.number(words[1], "seconds", seconds)) return false;
        if (seconds < 0) return reader.fail(QStringLiteral("cannot wait a negative time"));
        // ScriptDriver::execute reads numbers[0] of a wait without looking at the size, so a wait
        // must not be accepted without this entry. Zero seconds is valid.
        command.numbers.push_back(seconds);
        return noMoreThan(2);
    }
    if (head == u"click") {
        static const char* const names[] = {"X", "Y"};
        command.kind = Kind::Click;
        // The point comes first because flags start at word 3, behind the two numbers; a bad
        // number stops the line before its flags are looked at. "click 10 20 right" gives the
        // numbers 10 and 20 and sets `right`.
        return readPoint(reader, words, 1, names, 2, command) &&
               readFlags(reader, words, 3,
                         {QStringLiteral("right"), QStringLiteral("ctrl"), QStringLiteral("cmd"),
                          QStringLiteral("alt")},
                         command);
    }
    if (head == u"move") {
        static const char* const names[] = {"X", "Y"};
        command.kind = Kind::Move;
        return readPoint(reader, words, 1, names, 2, command) && noMoreThan(3);
    }
    if (head == u"drag") {
        static const char* const names[] = {"X1", "Y1", "X2", "Y2"};
        command.kind = Kind::Drag;
        return readPoint(reader, words, 1, names, 4, command) &&
               readFlags(reader, words, 5, {QStringLiteral("cmd")}, command);
    }
    if (head == u"key") {
        command.kind = Kind::Key;
        if (words.size() < 2) return reader.fail(QStringLiteral("expected a key"));
        command.text = words[1];
        // A single character stands for itself and anything longer has to be a listed name. size()
        // counts UTF-16 units, so a character that needs two of them is treated as a name. A blank
        // cannot be a word of its own, hence the name "Space".
        if (command.text.size() != 1 && !scriptKeyNames().contains(command.text)) {
            return reader.fail(QStringLiteral("unknown key \"%1\" (a character or one of %2)")
                                   .arg(command.text, scriptKeyNames().join(u' ')));
        }
        return noMoreThan(2);
    }
    if (head == u"launch" || head == u"quit" || head == u"activate") {
        command.kind = head == u"launch" ? Kind::Launch : head == u"quit" ? Kind::Quit : Kind::Activate;
        // Takes the whole rest of the line, so names with blanks need no quotes. Whether the
        // application exists is left to ScriptDriver::applications.
        return readText(reader, restAfterWords(line, 1), "an application's name", command.text);
    }
    if (head == u"grant") {
        command.kind = Kind::Grant;
        static const QStringList permissions = {QStringLiteral("screen"), QStringLiteral("accessibility"),
                                                QStringLiteral("location")};
        if (words.size() < 3) {
            return reader.fail(
                QStringLiteral("expected a permission (%1) and a value").arg(permissions.join(u'|')));
        }
        command.text = words[1];
        command.value = words[2];
        if (!permissions.contains(command.text)) {
            return reader.fail(QStringLiteral("unknown permission \"%1\"").arg(command.text));
        }
        // The accepted values depend on the permission: "grant location denied" passes, "grant
        // screen denied" is refused.
        const QStringList& values =
            command.text == u"location" ? scriptLocationValues() : scriptPermissionValues();
        if (!values.contains(command.value)) {
            return reader.fail(
                QStringLiteral("unknown value \"%1\" (one of %2)").arg(command.value, values.join(u' ')));
        }
        return noMoreThan(3);
    }
    if (head == u"displays" || head == u"appearance") {
        const bool displays = head == u"displays";
        command.kind = displays ? Kind::Displays : Kind::Appearance;
        const QString first = displays ? QStringLiteral("none") : QStringLiteral("light");
        const QString second = displays ? QStringLiteral("back") : QStringLiteral("dark");
        // ScriptDriver::execute tests for "none" and "dark" and treats any other word as the
        // opposite, so other words have to be stopped here.
        if (words.size() < 2 || (words[1] != first && words[1] != second)) {
            return reader.fail(QStringLiteral("expected \"%1\" or \"%2\"").arg(first, second));
        }
        command.text = words[1];
        return noMoreThan(2);
    }
    if (head == u"menu") {
        if (words.size() >= 2 && words[1] == u"choose") {
            command.kind = Kind::MenuChoose;
            command.name = QStringLiteral("menu choose");
            // Reader has its own copy of the name, so both are changed, and before the title is
            // read, so that a missing title is reported under "menu choose".
            reader.name = command.name;
            return readText(reader, restAfterWords(line, 2), "an item's title", command.text);
        }
        if (words.size() >= 2 && words[1] == u"close") {
            command.kind = Kind::MenuClose;
            command.name = QStringLiteral("menu close");
            reader.name = command.name;
            return noMoreThan(2);
        }
        return reader.fail(QStringLiteral("expected \"choose TITLE\" or \"close\""));
    }
    if (head == u"ui") {
        if (words.size() >= 2 && words[1] == u"click") {
            command.kind = Kind::UiClick;
            command.name = QStringLiteral("ui click");
            reader.name = command.name;
            if (words.size() < 3) return reader.fail(QStringLiteral("expected a widget's object name"));
            command.text = words[2];
            return noMoreThan(3);
        }
        if (words.size() >= 2 && words[1] == u"set") {
            command.kind = Kind::UiSet;
            command.name = QStringLiteral("ui set");
            reader.name = command.name;
            // The value has to be present as a fourth word but may be empty: a pair of quotes
            // passes this count and becomes an empty text. That is why readText, which refuses
            // empty text, is not used for it.
            if (words.size() < 4)
                return reader.fail(QStringLiteral("expected a widget's object name and a value"));
            command.text = words[2];
            command.value = textArgument(restAfterWords(line, 3));
            return true;
        }
        return reader.fail(QStringLiteral("expected \"click NAME\" or \"set NAME VALUE\""));
    }
    if (head == u"dump") {
        command.kind = Kind::Dump;
        // The size test has to come first, since a bare "dump" has no words[1].
        if (words.size() < 2 || !scriptDumpKinds().contains(words[1])) {
            return reader.fail(QStringLiteral("expected one of %1").arg(scriptDumpKinds().join(u' ')));
        }
        command.text = words[1];
        return noMoreThan(2);
    }
    if (head == u"screenshot") {
        command.kind = Kind::Screenshot;
        return readText(reader, restAfterWords(line, 1), "a file path", command.text);
    }
    return reader.fail(QStringLiteral("unknown command"));
}

}  // namespace

// ScriptDriver::dump asks the model for six of these; "panel", "settings" and "overlay" are looked
// up as object names of windows.
const QStringList& scriptDumpKinds() {
    static const QStringList kinds = {
        QStringLiteral("bar"),      QStringLiteral("windows"),  QStringLiteral("menu"),
        QStringLiteral("panel"),    QStringLiteral("settings"), QStringLiteral("overlay"),
        QStringLiteral("defaults"), QStringLiteral("log"),      QStringLiteral("pointer"),
    };
    return kinds;
}

// Matched with their case, so "return" is refused.
const QStringList& scriptKeyNames() {
    static const QStringList names = {
        QStringLiteral("Return"),    QStringLiteral("Escape"), QStringLiteral("Tab"), QStringLiteral("Space"),
        QStringLiteral("Backspace"), QStringLiteral("Delete"), QStringLiteral("Up"),  QStringLiteral("Down"),
        QStringLiteral("Left"),      QStringLiteral("Right"),
    };
    return names;
}

const QStringList& scriptPermissionValues() {
    static const QStringList values = {QStringLiteral("true"), QStringLiteral("false")};
    return values;
}

// The spellings have to match the table in ScriptDriver::grant; a state added only here would pass
// reading and fail when the command runs.
const QStringList& scriptLocationValues() {
    static const QStringList values = {
        QStringLiteral("notDetermined"),    QStringLiteral("restricted"),          QStringLiteral("denied"),
        QStringLiteral("authorizedAlways"), QStringLiteral("authorizedWhenInUse"),
    };
    return values;
}

// `error` may be null. A script without commands gives an empty list, not a refusal, and the
// driver then finishes with exit code 0 on its first step.
std::optional<std::vector<ScriptCommand>> parseScript(const QString& text, QString* error) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<ScriptCommand> commands;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A carriage return left at the end by "\r\n" counts as a blank, so splitting into words
        // and trimming text both drop it.
        const QString line = withoutComment(lines[i]);
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        ScriptCommand command;
        // Counted from 1 over all lines, skipped ones included, so the number matches what an
        // editor shows.
        command.line = static_cast<int>(i + 1);
        command.name = words[0];
        Reader reader{command.line, command.name, QString()};
        if (!readLine(reader, line, words, command)) {
            if (error) *error = reader.error;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace platform::desktop
