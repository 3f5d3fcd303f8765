// Entry point: reads the command line, starts the platform integration for the run (virtual time and a
// script, or real time and the desktop's window for a person) on a simulated desktop, applies the launch
// rules and runs the main loop until the application terminates.

#include "app/AppDelegate.h"
#include "platform/api/Application.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Scenario.h"
#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptDriver.h"
#include "platform/integration/PlatformIntegration.h"
#include "platform/services/RuntimeFolder.h"
#include "platform/services/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The three paths stay empty optionals when their option is not given, which differs from an empty
// value: "--home=" sets an empty text.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<QString> desktop;  // a scenario file
    std::optional<QString> script;   // a script file, or "-" for standard input
    std::optional<QString> home;
    // Everything else, in order, for the program (argv[0] first).
    std::vector<std::string> programArguments;
    QString error;
};

// Reads the arguments the entry point handles itself ("--desktop FILE" or "--desktop=FILE", the same for
// --script and --home, and --version); every other argument reaches the program unchanged.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    // Falls back to a fixed name when argc is 0, so the list is never empty and Qt gets a program
    // name.
    line.programArguments.emplace_back(argc > 0 ? argv[0] : "brisel");
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--version") {
            line.version = true;
            continue;
        }
        if (argument == "--help") {
            line.help = true;
            continue;
        }
        bool taken = false;
        // The argument must equal the option or start with it and "=", so "--desktop-only" matches
        // neither form and goes on to the program. An option given twice keeps its last value.
        for (auto [name, target] : {std::pair{"--desktop", &line.desktop},
                                    std::pair{"--script", &line.script}, std::pair{"--home", &line.home}}) {
            const std::string option = name;
            if (argument == option) {
                // The next argument is taken as the value whatever it looks like: "--script
                // --home" reads a script called "--home". Only the end of the line is an error,
                // and it stops the reading at once.
                if (i + 1 >= argc) {
                    line.error = QStringLiteral("%1 needs a value").arg(QString::fromStdString(option));
                    return line;
                }
                *target = QString::fromLocal8Bit(argv[++i]);
                taken = true;
            } else if (argument.rfind(option + "=", 0) == 0) {
                *target = QString::fromLocal8Bit(argument.substr(option.size() + 1).c_str());
                taken = true;
            }
        }
        if (!taken) line.programArguments.push_back(argument);
    }
    return line;
}

// A variable set to an empty text counts as unset. Qt's offscreen platform counts as a display,
// since it needs no server.
bool hasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Compares the first nine characters only, so a platform name with options after "offscreen"
    // matches too.
    const bool offscreen = platform != nullptr && std::strncmp(platform, "offscreen", 9) == 0;
    return offscreen || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void printHowToRunAScript() {
    std::fprintf(
        stderr,
        "brisel: there is no display to show the desktop on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "Run a desktop script instead; it needs no display and runs in virtual time:\n"
        "    brisel --desktop FILE|NAME --script FILE --home DIR\n"
        "(--script - reads the script from standard input; without --desktop the built-in desktop "
        "is used.)\n");
}

// Fills the error only when a file cannot be opened. Standard input is read to its end, so the
// call blocks until the writer closes it.
std::optional<QString> readScript(const QString& path, QString* error) {
    if (path == u"-") {
        const std::string text(std::istreambuf_iterator<char>(std::cin), {});
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

void printUsage() {
    std::printf(
        "Usage: brisel [--desktop FILE|NAME] [--script FILE|-] [--home DIR] [ARGUMENTS...]\n"
        "       brisel --version | --help\n"
        "\n"
        "Runs Brisel on a simulated desktop: in the desktop's window for a person, or with a script in\n"
        "virtual time.\n"
        "\n"
        "  --desktop FILE   the desktop's scenario (JSON); the built-in desktop without it\n"
        "  --desktop NAME   a built-in scenario: %s\n"
        "  --script FILE    runs the desktop script FILE (- reads standard input) without a display\n"
        "  --home DIR       keeps the run's defaults, logs, reports and registry under DIR\n"
        "  --version        prints the version\n"
        "  --help           prints this text\n"
        "\n"
        "Every other argument reaches Brisel unchanged, for instance:\n"
        "  --settings       opens the settings window at start\n"
        "  --hidetest       runs only the diagnostic of the hide engine\n"
        "  --desktop-only   runs the desktop without Brisel (for the desktop's own scripts)\n",
        qPrintable(platform::desktop::builtInScenarioNames().join(QStringLiteral(", "))));
}

// The program's own start-up: the application delegate with its status items, set as the application's
// delegate, and the program a background agent (no task-bar entry). The application holds its delegate
// weakly: the caller keeps the answer for the whole run. The desktop's own scripts run the simulated
// desktop without the program ("--desktop-only").
std::shared_ptr<platform::ApplicationDelegate> makeApplicationDelegate() {
    if (QCoreApplication::arguments().contains(QStringLiteral("--desktop-only"))) return nullptr;
    auto delegate = std::make_shared<AppDelegate>();
    platform::Application::shared().setDelegate(delegate);
    platform::Application::shared().setActivationPolicy(platform::ActivationPolicy::Accessory);
    return delegate;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = readCommandLine(argc, argv);
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "brisel: %s\n", qPrintable(line.error));
        return 2;
    }
    if (line.help) {
        printUsage();
        return 0;
    }
    if (line.version) {
        std::printf("Brisel %s\n", BRISEL_VERSION);
        return 0;
    }
    const bool scripted = line.script.has_value();
    if (!scripted && !hasDisplay()) {
        printHowToRunAScript();
        return 1;
    }

    // A script is read whole before anything starts, so a malformed line fails at once.
    std::optional<std::vector<platform::desktop::ScriptCommand>> commands;
    if (scripted) {
        QString error;
        const std::optional<QString> text = readScript(*line.script, &error);
        if (!text) {
            std::fprintf(stderr, "brisel: cannot read the script %s: %s\n", qPrintable(*line.script),
                         qPrintable(error));
            return 2;
        }
        commands = platform::desktop::parseScript(*text, &error);
        if (!commands) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    std::optional<platform::desktop::Scenario> scenario;
    const QString scenarioPath = line.desktop ? platform::desktop::scenarioFile(*line.desktop) : QString();
    if (line.desktop) {
        QString error;
        scenario = platform::desktop::loadScenarioFile(scenarioPath, &error);
        if (!scenario) {
            // The message names the file and the field.
            std::fprintf(stderr, "brisel: %s\n", qPrintable(error));
            return 2;
        }
    } else {
        scenario = platform::desktop::defaultScenario();
    }

    // Before the application object, which reads the runtime folder.
    platform::services::exportRuntimeFolder();

    if (scripted && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> qtArguments;
    for (const std::string& argument : line.programArguments)
        qtArguments.push_back(const_cast<char*>(argument.c_str()));
    int qtArgc = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication application(qtArgc, qtArguments.data());
    QApplication::setQuitOnLastWindowClosed(false);

    platform::RunSettings settings;
    settings.kind = scripted ? platform::RunKind::Scripted : platform::RunKind::Person;
    if (line.home) settings.home = QDir(*line.home).absolutePath();
    settings.clockStart = scenario->clockStart;
    // A restart keeps the run's home and desktop.
    if (line.home) settings.relaunchArguments << QStringLiteral("--home") << settings.home;
    if (line.desktop)
        settings.relaunchArguments << QStringLiteral("--desktop")
                                   << QFileInfo(scenarioPath).absoluteFilePath();
    platform::PlatformIntegration integration(settings);
    const std::unique_ptr<platform::desktop::Desktop> desktop = integration.makeDesktop(*scenario);

    const platform::services::LaunchDecision decision =
        platform::services::decideLaunch(QCoreApplication::arguments());
    if (!decision.proceed) return decision.exitCode;

    std::unique_ptr<platform::desktop::ScriptDriver> driver;
    std::unique_ptr<platform::desktop::DesktopWindow> window;
    if (scripted) {
        driver = std::make_unique<platform::desktop::ScriptDriver>(desktop->model(), std::move(*commands));
        driver->attach(*integration.virtualTime());
    } else {
        window = std::make_unique<platform::desktop::DesktopWindow>(desktop->model());
        window->showOnPrimaryScreen();
    }

    const std::shared_ptr<platform::ApplicationDelegate> delegate = makeApplicationDelegate();
    const int exitCode = platform::Application::shared().run();

    platform::services::leaveInstanceRegistry();
    return driver ? driver->exitCode() : exitCode;
}
