#pragma once
// The diagnostic run of the hide engine ("--hidetest"): it restricts the menu bar to the mandatory
// applications, releases it 6 s after the engine has answered, and ends the process 1 s after that,
// writing each step to the report "brisel_hide.log" in the report folder. The process ends with 0 when
// the restriction took effect and 1 when it failed, so that a caller can tell the two apart.

#include <QString>

#include <functional>

class MenuBarHideEngine;

namespace HideEngineDiagnostic {

inline const QString reportName = QStringLiteral("brisel_hide.log");

// Starts the run and returns; the steps follow on the main queue. `exitProcess` ends the process with
// the given status, without the application's orderly termination.
void run(MenuBarHideEngine& engine, std::function<void(int status)> exitProcess);

}  // namespace HideEngineDiagnostic
