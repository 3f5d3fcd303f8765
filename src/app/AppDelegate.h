#pragma once
// The application delegate: when launching has finished it keeps the program to one instance per
// session, runs the hide engine's diagnostic when asked ("--hidetest"), and otherwise starts the program
// in its fixed order: preference defaults, the stored interface language, the status-item controller
// (which it owns for the whole run), the first weather and statistics samples, the screen-recording
// request, the login item and, with "--settings", the settings window. Main thread only.

#include "platform/api/Application.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class MenuBarHideEngine;
class StatusBarController;

class AppDelegate : public platform::ApplicationDelegate {
public:
    // On the shared hide engine and the process's arguments; the diagnostic ends the process at once,
    // without the application's orderly termination.
    AppDelegate();
    // For tests: another hide engine, what ends the process after the diagnostic, and the arguments.
    AppDelegate(MenuBarHideEngine& engine, std::function<void(int status)> exitProcess,
                std::optional<QStringList> arguments);

    void applicationDidFinishLaunching() override;
    // Opens the settings window on its General tab, whatever windows are visible.
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;

    // The controller made at start-up; empty before it and in the other outcomes of launching.
    const std::shared_ptr<StatusBarController>& controller() const { return statusBar; }

private:
    // Another instance runs: it is brought forward and this one ends. Answers whether that happened.
    bool handOverToRunningInstance();
    void startUp(bool openSettings);

    MenuBarHideEngine& hideEngine;
    std::function<void(int)> exitProcess;
    // Absent: the process's own, read when launching has finished.
    std::optional<QStringList> arguments;
    std::shared_ptr<StatusBarController> statusBar;
};
