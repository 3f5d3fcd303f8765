/*
 * Sends the end of launching down one of three paths: give way to an instance already running, run
 * the hide engine's diagnostic, or start the program. The instance check comes first, so a second
 * copy gets neither diagnostic nor start-up, whatever its arguments. Only the normal start fills
 * statusBar.
 */
#include "app/AppDelegate.h"

#include "app/HideEngineDiagnostic.h"
#include "app/StatusBarController.h"
#include "base/Languages.h"
#include "base/LaunchAtLogin.h"
#include "base/PermissionManager.h"
#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "platform/api/Bundle.h"
#include "platform/api/Process.h"
#include "platform/api/Time.h"
#include "platform/api/Workspace.h"
#include "settings/SettingsWindowController.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// The statistics sampler takes its first samples at launch and then rests until the panel opens.
constexpr double kFirstSamplesFor = 1.0;

void exitAtOnce(int status) {
    // _Exit does not promise to write out buffered C streams, so pending output could be lost
    // without this flush.
    std::fflush(nullptr);
    // No orderly termination: the run loop, its workers and the static objects are left as they are.
    std::_Exit(status);
}

}  // namespace

AppDelegate::AppDelegate() : AppDelegate(MenuBarHideEngine::shared(), exitAtOnce, std::nullopt) {}

AppDelegate::AppDelegate(MenuBarHideEngine& engine, std::function<void(int)> exitProcess,
                         std::optional<QStringList> arguments)
    : hideEngine(engine), exitProcess(std::move(exitProcess)), arguments(std::move(arguments)) {}

void AppDelegate::applicationDidFinishLaunching() {
    if (handOverToRunningInstance()) return;
    // Whole arguments, exact and case-sensitive, anywhere in the list.
    const QStringList given = arguments.value_or(QCoreApplication::arguments());
    // Tested before "--settings", so with both arguments the diagnostic runs alone and startUp is
    // not reached.
    if (given.contains(QStringLiteral("--hidetest"))) {
        HideEngineDiagnostic::run(hideEngine, exitProcess);
        return;
    }
    startUp(given.contains(QStringLiteral("--settings")));
}

bool AppDelegate::handOverToRunningInstance() {
    platform::Workspace& workspace = platform::Workspace::shared();
    const qint32 ownPid = platform::process::currentId();
    const std::vector<platform::RunningApplication> running = workspace.runningApplications();
    // Only a starting value: the loop replaces it with the identifier the workspace lists for this
    // process, so that both sides of the later comparison come from one list.
    std::optional<QString> ownBundle = platform::Bundle::main()->identifier();
    for (const platform::RunningApplication& app : running) {
        if (app.processIdentifier == ownPid) ownBundle = app.bundleIdentifier;
    }
    // Absent identifiers match each other too.
    for (const platform::RunningApplication& app : running) {
        // This process's own entry would match itself. With own pid 500 and entries 500 and 300 of
        // one bundle, 500 is skipped and 300 is activated.
        if (app.processIdentifier == ownPid || app.bundleIdentifier != ownBundle) continue;
        workspace.activate(app.processIdentifier);
        platform::Application::shared().terminate();
        return true;
    }
    return false;
}

void AppDelegate::startUp(bool openSettings) {
    Preferences::registerDefaults();
    LanguageManager::shared().applyStored();
    // This member keeps the controller alive: shared() and the delayed start-up callbacks hold it
    // only weakly and would do nothing without an owner.
    statusBar = StatusBarController::make(hideEngine);
    if (Preferences::shared().showWeather()) WeatherService::shared().refreshIfStale();
    SystemStats::shared().start();
    platform::mainQueue::asyncAfter(kFirstSamplesFor, [] { SystemStats::shared().stop(); });
    if (!PermissionManager::hasScreenRecording()) PermissionManager::requestScreenRecording();
    // Works in one direction: a preference that is off leaves the login item as it is.
    if (Preferences::shared().launchAtLogin() && !LaunchAtLogin::isEnabled()) LaunchAtLogin::setEnabled(true);
    if (openSettings) SettingsWindowController::shared().show(SettingsTab::general);
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    SettingsWindowController::shared().show(SettingsTab::general);
    return true;
}
