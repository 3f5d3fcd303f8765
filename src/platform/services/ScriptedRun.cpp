/*
 * Sets three process-wide switches together, so that a call with false turns all of them back.
 */
#include "platform/services/ScriptedRun.h"

#include "platform/services/HttpClient.h"
#include "platform/services/ProcessLaunch.h"
#include "platform/services/UrlOpener.h"

namespace platform::services {

void setScriptedRun(bool scripted) {
    http::setLoopbackOnly(scripted);
    setOpensOutsideProcess(!scripted);
    if (scripted) {
        // Answering false makes launchNewInstance report failure before it reaches QProcess.
        process::setLauncher([](const QString&, const QStringList&) { return false; });
    } else {
        process::setLauncher(nullptr);
    }
}

}  // namespace platform::services
