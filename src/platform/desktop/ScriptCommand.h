#pragma once
// One command of a desktop script, as read from its line, and the reader that turns a script's text into
// commands. Reading checks the shape of every line (known command, number and kind of arguments), so a
// script with a typing error fails before anything runs; what a command finds on the desktop is checked
// when it runs.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::desktop {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Click,
        Move,
        Drag,
        Key,
        Launch,
        Quit,
        Grant,
        Displays,
        Appearance,
        Activate,
        MenuChoose,
        MenuClose,
        UiClick,
        UiSet,
        Dump,
        Screenshot,
    };

    Kind kind = Kind::Wait;
    int line = 0;
    // The command's name as written ("menu choose", "ui set", "click", …), for messages.
    QString name;

    // wait: seconds; click, move: x, y; drag: x1, y1, x2, y2.
    std::vector<double> numbers;
    // click and drag flags.
    bool right = false;
    bool control = false;
    bool command = false;
    bool option = false;

    // key: the key; launch, quit, activate: the application; grant: the permission; displays: "none" or
    // "back"; appearance: "light" or "dark"; menu choose: the title; ui: the object name; dump: the kind;
    // screenshot: the path.
    QString text;
    // grant and ui set: the value.
    QString value;
};

// The dump kinds a script may ask for.
const QStringList& scriptDumpKinds();
// The key names `key` accepts besides a single character.
const QStringList& scriptKeyNames();

// The values `grant screen|accessibility` and `grant location` accept (the location states as the
// scenario names them).
const QStringList& scriptPermissionValues();
const QStringList& scriptLocationValues();

// Reads a whole script. On the first malformed line answers nothing and sets `error` to
// "script:LINE: COMMAND: what is wrong".
std::optional<std::vector<ScriptCommand>> parseScript(const QString& text, QString* error);

}  // namespace platform::desktop
