/*
 * Feeds a parsed script to the virtual-time loops one command per idle call: the installed handler
 * takes the next command, runs it through a switch on its kind and answers whether it did
 * anything. Handlers answer nothing on success or a finished message, which is printed before the
 * script ends with code 1. Progress is held in the next index, the waiting flag and the finished
 * flag, which commands run from a nested loop share with the one that opened the loop. The pointer
 * and key handlers of the same class are in ScriptDriverInput.cpp.
 */
#include "platform/desktop/ScriptDriver.h"

#include "platform/api/Application.h"
#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QDir>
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
    QWidget* window = scriptwidgets::windowNamed(objectName);
    // Looking the method up first keeps Qt from printing a warning for each window that has none.
    if (!window || window->metaObject()->indexOfMethod("scriptDescription()") < 0) return std::nullopt;
    QJsonObject description;
    // A direct connection runs the method inside this call, so the description is filled before it
    // is returned. A failed call, such as one with another return type, makes dump fall back to
    // the general description.
    if (!QMetaObject::invokeMethod(window, "scriptDescription", Qt::DirectConnection,
                                   Q_RETURN_ARG(QJsonObject, description)))
        return std::nullopt;
    return description;
}

}  // namespace

// Both streams are borrowed: they are flushed but not closed here, so they must stay open as long
// as the driver runs.
ScriptDriver::ScriptDriver(DesktopModel& model, std::vector<ScriptCommand> commands, std::FILE* out,
                           std::FILE* err)
    : model_(model),
      commands_(std::move(commands)),
      out_(out),
      err_(err),
      onFinished_([](int) { Application::shared().terminate(); }),
      alive_(std::make_shared<bool>(true)) {}

// The idle handler holds a bare pointer to this driver and is cleared through time_, so the
// attached VirtualTime must still exist here. A driver that was not attached has nothing to clear.
ScriptDriver::~ScriptDriver() {
    *alive_ = false;
    if (time_) time_->setIdleHandler({});
}

void ScriptDriver::attach(VirtualTime& time) {
    time_ = &time;
    time.setIdleHandler([this] { return step(); });
}

// Replaces the default termination, so call it before the script can end. With an empty function
// the end is only recorded in the finished flag and the exit code.
void ScriptDriver::setOnFinished(std::function<void(int)> onFinished) { onFinished_ = std::move(onFinished); }

// Answers true when it ran a command or ended the script, false when it had nothing to do. With
// two commands, the first two calls run them, the third finds next_ at 2 and finishes with 0, and
// later calls answer false.
bool ScriptDriver::step() {
    // Waiting is tested before the end of the list, so a wait on the last line passes in full
    // before the script finishes.
    if (finished_ || waiting_) return false;
    if (next_ >= commands_.size()) {
        finish(0);
        return true;
    }
    // The index moves on first: a command may run a nested loop (a menu being tracked) that feeds the
    // commands after it before this one returns.
    const ScriptCommand& command = commands_[next_++];
    // The reference stays valid through nested steps because the command list is not changed after
    // construction.
    if (const auto failed = execute(command)) {
        std::fprintf(err_, "%s\n", failed->toLocal8Bit().constData());
        std::fflush(err_);
        finish(1);
    }
    return true;
}

// The first call settles the exit code. A command run from a nested loop may end the script while
// the outer command is still at work, and a later call from the outer one then changes nothing.
void ScriptDriver::finish(int exitCode) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = exitCode;
    std::fflush(out_);
    if (onFinished_) onFinished_(exitCode);
}

void ScriptDriver::print(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

QString ScriptDriver::failure(const ScriptCommand& command, const QString& message) const {
    return QStringLiteral("script:%1: %2: %3").arg(command.line).arg(command.name, message);
}

// Reads numbers by index without checking their count, so a command must have the shape the parser
// guarantees.
std::optional<QString> ScriptDriver::execute(const ScriptCommand& command) {
    switch (command.kind) {
        // Returns at once and only marks the driver as waiting. For "wait 0.5" idle calls answer
        // false, in nested loops too, until the block runs half a virtual second later. The block
        // looks at the weak flag before it touches the driver, which may be gone by then.
        case Kind::Wait: {
            waiting_ = true;
            std::weak_ptr<bool> alive = alive_;
            mainQueue::asyncAfter(command.numbers[0], [this, alive] {
                if (auto a = alive.lock(); a && *a) waiting_ = false;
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
                model_.unplugDisplays();
            } else {
                model_.plugDisplays();
            }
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
    return failure(command, QStringLiteral("unknown command"));
}

// Launch and quit need a name from the scenario, so a misspelt name gets a different message from
// an application in the wrong state. For activate the model alone decides.
std::optional<QString> ScriptDriver::applications(const ScriptCommand& command) {
    const QString& name = command.text;
    bool known = false;
    for (const ApplicationConfig& app : model_.scenario().applications) known = known || app.name == name;
    if (command.kind == Kind::Activate) {
        if (!model_.activateApplication(name)) {
            return failure(command, QStringLiteral("no running application \"%1\"").arg(name));
        }
        return std::nullopt;
    }
    if (!known) return failure(command, QStringLiteral("no application \"%1\" in the scenario").arg(name));
    if (command.kind == Kind::Launch) {
        if (model_.isRunning(name))
            return failure(command, QStringLiteral("\"%1\" is already running").arg(name));
        if (!model_.launch(name)) return failure(command, QStringLiteral("\"%1\" did not start").arg(name));
        return std::nullopt;
    }
    if (!model_.isRunning(name)) return failure(command, QStringLiteral("\"%1\" is not running").arg(name));
    if (!model_.quit(name)) return failure(command, QStringLiteral("\"%1\" did not quit").arg(name));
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
        for (const auto& [name, state] : states) {
            if (command.value == QLatin1String(name)) {
                model_.setLocationAuthorization(state);
                return std::nullopt;
            }
        }
        return failure(command, QStringLiteral("unknown location state \"%1\"").arg(command.value));
    }
    // Only the exact text "true" grants; any other value withdraws the permission.
    const bool granted = command.value == u"true";
    if (command.text == u"screen") {
        model_.setScreenRecording(granted);
    } else {
        model_.setAccessibility(granted);
    }
    return std::nullopt;
}

// Usually runs inside the nested loop of a menu that an earlier command opened, while that command
// has not yet returned.
std::optional<QString> ScriptDriver::menu(const ScriptCommand& command) {
    if (!model_.openMenu()) return failure(command, QStringLiteral("no open menu"));
    if (command.kind == Kind::MenuClose) {
        model_.closeMenu();
        return std::nullopt;
    }
    if (!model_.chooseMenuItem(command.text)) {
        return failure(command, QStringLiteral("no item \"%1\" in the open menu").arg(command.text));
    }
    return std::nullopt;
}

std::optional<QString> ScriptDriver::ui(const ScriptCommand& command) {
    QWidget* widget = scriptwidgets::widgetNamed(command.text);
    if (!widget) return failure(command, QStringLiteral("no widget named \"%1\"").arg(command.text));
    // The lookup prefers a visible widget, so a hidden one here means that no widget of this name
    // is visible.
    if (!widget->isVisible())
        return failure(command, QStringLiteral("widget \"%1\" is hidden").arg(command.text));
    if (command.kind == Kind::UiClick) {
        scriptwidgets::clickWidget(widget);
        return std::nullopt;
    }
    if (const auto refused = scriptwidgets::setWidgetValue(widget, command.value)) {
        return failure(command, QStringLiteral("%1: %2").arg(command.text, *refused));
    }
    return std::nullopt;
}

// The fixed kinds win over a window of the same name, and a window's own description wins over the
// general one. An unknown window does not fail: it prints as not visible.
std::optional<QString> ScriptDriver::dump(const ScriptCommand& command) {
    const QString& kind = command.text;
    if (kind == u"bar") {
        print(model_.dumpBar());
    } else if (kind == u"windows") {
        print(model_.dumpWindows());
    } else if (kind == u"menu") {
        print(model_.dumpMenu());
    } else if (kind == u"defaults") {
        print(model_.dumpDefaults());
    } else if (kind == u"log") {
        print(model_.dumpLog());
    } else if (kind == u"pointer") {
        print(model_.dumpPointer());
    } else if (const auto own = describedWindow(kind)) {
        print(QJsonDocument(*own).toJson(QJsonDocument::Compact));
    } else {
        print(scriptwidgets::describeWindow(kind));
    }
    return std::nullopt;
}

std::optional<QString> ScriptDriver::screenshot(const ScriptCommand& command) {
    const QFileInfo file(command.text);
    // Saving an image does not create folders, so the path is made first; an existing folder
    // counts as success. A relative path starts at the working directory.
    if (!QDir().mkpath(file.absolutePath())) {
        return failure(command, QStringLiteral("cannot make the folder %1").arg(file.absolutePath()));
    }
    const QImage picture = renderDesktopPicture(model_);
    // The format is fixed, so the file holds PNG data whatever its extension.
    if (!picture.save(file.absoluteFilePath(), "PNG")) {
        return failure(command, QStringLiteral("cannot write %1").arg(file.absoluteFilePath()));
    }
    return std::nullopt;
}

}  // namespace platform::desktop
