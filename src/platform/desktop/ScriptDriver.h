#pragma once
// Runs a desktop script in virtual time. Each time the running loop (the main loop or a nested tracking
// loop, so a script can open one of Brisel's menus and then choose in it) has nothing due at the current
// instant, the driver runs the next command; `wait S` lets S virtual seconds pass before the next one.
// After the last command the application terminates with exit code 0; a command that fails prints
// "script:LINE: COMMAND: what went wrong" to standard error and terminates it with exit code 1.
//
// Input goes to whatever is at its point: Brisel's own windows (real Qt widgets, found by their place)
// get Qt events, and the desktop's model hears every click for its key-window and menu rules; anything
// else goes to the model. Dumps print one JSON object per line on standard output.

#include "platform/desktop/ScriptCommand.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class VirtualTime;
}

namespace platform::desktop {

class DesktopModel;

class ScriptDriver {
public:
    // `out` receives the dumps, `err` the failure messages.
    ScriptDriver(DesktopModel& model, std::vector<ScriptCommand> commands, std::FILE* out = stdout,
                 std::FILE* err = stderr);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Feeds the commands to `time`'s loops through its idle handler.
    void attach(VirtualTime& time);
    // Called once the script has ended, with its exit code; by default the application terminates.
    void setOnFinished(std::function<void(int exitCode)> onFinished);

    bool isFinished() const { return finished; }
    // 0 after the last command, 1 after a failing one.
    int exitCode() const { return scriptExitCode; }

    // Runs one command now. Answers the failure message, or nothing when it worked.
    std::optional<QString> execute(const ScriptCommand& command);

private:
    bool step();
    void finish(int exitCode);
    void print(const QByteArray& line);
    QString failure(const ScriptCommand& command, const QString& message) const;

    std::optional<QString> click(const ScriptCommand& command);
    std::optional<QString> move(const ScriptCommand& command);
    std::optional<QString> drag(const ScriptCommand& command);
    std::optional<QString> key(const ScriptCommand& command);
    std::optional<QString> applications(const ScriptCommand& command);
    std::optional<QString> grant(const ScriptCommand& command);
    std::optional<QString> menu(const ScriptCommand& command);
    std::optional<QString> ui(const ScriptCommand& command);
    std::optional<QString> dump(const ScriptCommand& command);
    std::optional<QString> screenshot(const ScriptCommand& command);

    DesktopModel& desktopModel;
    std::vector<ScriptCommand> commandList;
    std::FILE* dumpsOut;
    std::FILE* failuresOut;
    VirtualTime* drivenTime = nullptr;
    std::function<void(int)> finishedHandler;
    std::size_t nextCommand = 0;
    bool waiting = false;
    bool finished = false;
    int scriptExitCode = 0;
    // Guards the wait's wake-up block against a driver that is gone.
    std::shared_ptr<bool> lifetime;
};

}  // namespace platform::desktop
