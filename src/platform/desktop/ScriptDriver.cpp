/*
 * Runs the parsed commands one at a time on the desktop model, driven by the idle handler of a
 * virtual clock. attach installs step as that handler; step takes the next command and execute
 * passes it to a method by its kind, which answers nothing on success or a complete message on
 * failure. The first failure is printed and ends the run with exit code 1, while running out of
 * commands ends it with 0. Both ways lead through finish, which tells the finished handler once. A
 * wait holds further steps back through a flag that a delayed callback clears.
 */
#include "platform/desktop/ScriptDriver.h"

#include "platform/api/Application.h"
#include "platform/api/AtomicFile.h"
#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace platform::desktop {

using Kind = ScriptCommand::Kind;

namespace {

// A window of the program that describes itself (an invokable "scriptDescription()" answering a JSON
// object): its own description, whether it is visible or not.
std::optional<QJsonObject> describedWindow(const QString& objectName) {
    QWidget* window = scriptWidgets::windowNamed(objectName);
    // The lookup comes first so that a window without the method is simply passed over;
    // invokeMethod would print a warning for it. The direct connection makes the call at once,
    // which the returned value needs.
    if (!window || window->metaObject()->indexOfMethod("scriptDescription()") < 0) return std::nullopt;
    QJsonObject description;
    if (!QMetaObject::invokeMethod(window, "scriptDescription", Qt::DirectConnection,
                                   Q_RETURN_ARG(QJsonObject, description)))
        return std::nullopt;
    return description;
}

}  // namespace

// Unless setOnFinished replaces it, the finished handler ends the application and ignores the exit
// code, which finish keeps in scriptExitCode. `lifetime` is shared with pending wait callbacks.
ScriptDriver::ScriptDriver(DesktopModel& model, std::vector<ScriptCommand> commands, std::FILE* out,
                           std::FILE* err)
    : desktopModel(model),
      commandList(std::move(commands)),
      dumpsOut(out),
      failuresOut(err),
      finishedHandler([](int) { Application::shared().terminate(); }),
      lifetime(std::make_shared<bool>(true)) {}

// Clearing the flag and removing the idle handler cuts both ways back into this object; each of
// those lambdas holds a bare `this`.
ScriptDriver::~ScriptDriver() {
    *lifetime = false;
    if (drivenTime) drivenTime->setIdleHandler({});
}

void ScriptDriver::attach(VirtualTime& time) {
    drivenTime = &time;
    time.setIdleHandler([this] { return step(); });
}

// Replaces the default handler, so the application is then no longer terminated from here unless
// the new one does it. An empty function is allowed, and finish then calls nothing.
void ScriptDriver::setOnFinished(std::function<void(int)> onFinished) {
    finishedHandler = std::move(onFinished);
}

// Answers true when it ran a command or ended the script, false when there was nothing to do
// because the run is over or a wait is pending.
bool ScriptDriver::step() {
    if (finished || waiting) return false;
    if (nextCommand >= commandList.size()) {
        finish(0);
        return true;
    }
    // The index moves on first: a command may run a nested loop (a menu being tracked) that feeds the
    // commands after it before this one returns.
    const ScriptCommand& command = commandList[nextCommand++];
    // A nested step may already have finished the script when this command returns with a failure.
    // The message is still printed, but finish keeps the first exit code. The reference to the
    // command stays valid because the list is not changed while it runs.
    if (const auto failed = execute(command)) {
        std::fprintf(failuresOut, "%s\n", failed->toLocal8Bit().constData());
        std::fflush(failuresOut);
        finish(1);
    }
    return true;
}

void ScriptDriver::finish(int exitCode) {
    if (finished) return;
    // Set before the handler is called, so a step or finish that the handler sets off finds the
    // run already over.
    finished = true;
    scriptExitCode = exitCode;
    std::fflush(dumpsOut);
    if (finishedHandler) finishedHandler(exitCode);
}

// Writes by length, so a zero byte does not cut the line short, and flushes each time so that a
// program reading the output through a pipe gets every dump as it is made.
void ScriptDriver::print(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), dumpsOut);
    std::fputc('\n', dumpsOut);
    std::fflush(dumpsOut);
}

// Has the same form as the messages of parseScript, so errors in reading and in running look
// alike.
QString ScriptDriver::failure(const ScriptCommand& command, const QString& message) const {
    return QStringLiteral("script:%1: %2: %3").arg(command.line).arg(command.name, message);
}

std::optional<QString> ScriptDriver::execute(const ScriptCommand& command) {
    switch (command.kind) {
        case Kind::Wait: {
            // The command itself returns at once. With "wait 0.5" step answers false from here
            // until the callback, queued for 0.5 seconds later, clears the flag.
            waiting = true;
            std::weak_ptr<bool> alive = lifetime;
            mainQueue::asyncAfter(command.numbers[0], [this, alive] {
                // The callback may come after the driver is gone. Locking fails once the shared
                // flag is freed, and the flag reads false once the destructor has begun; `waiting`
                // is touched only when both tests pass.
                if (auto a = alive.lock(); a && *a) waiting = false;
            });
            return std::nullopt;
        }
        case Kind::Click:
            return click(command);
        case Kind::Move:
            return move(command);
        case Kind::Drag:
            return drag(command);
        case Kind::Key:
            return key(command);
        case Kind::Launch:
        case Kind::Quit:
        case Kind::Activate:
            return applications(command);
        case Kind::Grant:
            return grant(command);
        case Kind::Displays:
            if (command.text == u"none") {
                desktopModel.unplugDisplays();
            } else {
                desktopModel.plugDisplays();
            }
            return std::nullopt;
        case Kind::Appearance:
            desktopModel.setDark(command.text == u"dark");
            return std::nullopt;
        case Kind::MenuChoose:
        case Kind::MenuClose:
            return menu(command);
        case Kind::UiClick:
        case Kind::UiSet:
            return ui(command);
        case Kind::Dump:
            return dump(command);
        case Kind::Screenshot:
            return screenshot(command);
    }
    // Every kind returns from the switch above, so this is reached only by a value outside the
    // enum.
    return failure(command, QStringLiteral("unknown command"));
}

std::optional<QString> ScriptDriver::applications(const ScriptCommand& command) {
    const QString& name = command.text;
    bool known = false;
    for (const ApplicationConfig& app : desktopModel.scenario().applications)
        known = known || app.name == name;
    // Handled before the test of `known`, so activation does not depend on the scenario's list;
    // the model alone decides whether the name can be activated.
    if (command.kind == Kind::Activate) {
        if (!desktopModel.activateApplication(name)) {
            return failure(command, QStringLiteral("no running application \"%1\"").arg(name));
        }
        return std::nullopt;
    }
    if (!known) return failure(command, QStringLiteral("no application \"%1\" in the scenario").arg(name));
    if (command.kind == Kind::Launch) {
        // Asking for the running state first lets the message tell a repeated launch from one that
        // the model refused. Quitting below follows the same pattern.
        if (desktopModel.isRunning(name))
            return failure(command, QStringLiteral("\"%1\" is already running").arg(name));
        if (!desktopModel.launch(name))
            return failure(command, QStringLiteral("\"%1\" did not start").arg(name));
        return std::nullopt;
    }
    if (!desktopModel.isRunning(name))
        return failure(command, QStringLiteral("\"%1\" is not running").arg(name));
    if (!desktopModel.quit(name)) return failure(command, QStringLiteral("\"%1\" did not quit").arg(name));
    return std::nullopt;
}

std::optional<QString> ScriptDriver::grant(const ScriptCommand& command) {
    if (command.text == u"location") {
        static const std::pair<const char*, LocationAuthorization> states[] = {
            {"notDetermined", LocationAuthorization::NotDetermined},
            {"restricted", LocationAuthorization::Restricted},
            {"denied", LocationAuthorization::Denied},
            {"authorizedAlways", LocationAuthorization::AuthorizedAlways},
            {"authorizedWhenInUse", LocationAuthorization::AuthorizedWhenInUse},
        };
        // Compares with the spellings of scriptLocationValues(), so a command from parseScript
        // finds its state here.
        for (const auto& [name, state] : states) {
            if (command.value == QLatin1String(name)) {
                desktopModel.setLocationAuthorization(state);
                return std::nullopt;
            }
        }
        return failure(command, QStringLiteral("unknown location state \"%1\"").arg(command.value));
    }
    const bool granted = command.value == u"true";
    if (command.text == u"screen") {
        desktopModel.setScreenRecording(granted);
    } else {
        desktopModel.setAccessibility(granted);
    }
    return std::nullopt;
}

std::optional<QString> ScriptDriver::menu(const ScriptCommand& command) {
    // Tested for both kinds, so that a missing menu is reported differently from a missing item.
    if (!desktopModel.openMenu()) return failure(command, QStringLiteral("no open menu"));
    if (command.kind == Kind::MenuClose) {
        desktopModel.closeMenu();
        return std::nullopt;
    }
    if (!desktopModel.chooseMenuItem(command.text)) {
        return failure(command, QStringLiteral("no item \"%1\" in the open menu").arg(command.text));
    }
    return std::nullopt;
}

std::optional<QString> ScriptDriver::ui(const ScriptCommand& command) {
    QWidget* widget = scriptWidgets::widgetNamed(command.text);
    if (!widget) return failure(command, QStringLiteral("no widget named \"%1\"").arg(command.text));
    // Applies to clicking and setting alike: a widget that exists but is hidden fails the script.
    if (!widget->isVisible())
        return failure(command, QStringLiteral("widget \"%1\" is hidden").arg(command.text));
    if (command.kind == Kind::UiClick) {
        scriptWidgets::clickWidget(widget);
        return std::nullopt;
    }
    // An answer here is the reason for a refusal. It is placed behind the object name, as in
    // "script:7: ui set: NAME: reason".
    if (const auto refused = scriptWidgets::setWidgetValue(widget, command.value)) {
        return failure(command, QStringLiteral("%1: %2").arg(command.text, *refused));
    }
    return std::nullopt;
}

std::optional<QString> ScriptDriver::dump(const ScriptCommand& command) {
    const QString& kind = command.text;
    if (kind == u"bar") {
        print(desktopModel.dumpBar());
    } else if (kind == u"windows") {
        print(desktopModel.dumpWindows());
    } else if (kind == u"menu") {
        print(desktopModel.dumpMenu());
    } else if (kind == u"defaults") {
        print(desktopModel.dumpDefaults());
    } else if (kind == u"log") {
        print(desktopModel.dumpLog());
    } else if (kind == u"pointer") {
        print(desktopModel.dumpPointer());
    } else if (const auto own = describedWindow(kind)) {
        print(QJsonDocument(*own).toJson(QJsonDocument::Compact));
    } else {
        print(scriptWidgets::describeWindow(kind));
    }
    return std::nullopt;
}

std::optional<QString> ScriptDriver::screenshot(const ScriptCommand& command) {
    // A relative path is taken from the program's current folder, and the message shows the full
    // result.
    const QString path = QFileInfo(command.text).absoluteFilePath();
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded in memory first, so a failure here leaves a file already at that path
    // untouched. The buffer has to be open before save writes to it.
    if (!buffer.open(QIODevice::WriteOnly) || !renderDesktopPicture(desktopModel).save(&buffer, "PNG")) {
        return failure(command, QStringLiteral("cannot encode the picture for %1").arg(path));
    }
    QString error;
    if (!writeFileAtomically(path, png, &error)) return failure(command, error);
    return std::nullopt;
}

}  // namespace platform::desktop
