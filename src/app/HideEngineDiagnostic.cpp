/*
 * Drives one restrict-and-release cycle as a chain of callbacks around a single Run: run() writes
 * the head of the report, the engine's completion adds the outcome, and release() adds the last
 * line and schedules the exit. The callbacks hold the Run by shared_ptr, so report and status
 * outlive the call to run().
 */
#include "app/HideEngineDiagnostic.h"

#include "base/PermissionManager.h"
#include "engines/MenuBarHideEngine.h"
#include "engines/ReportFile.h"
#include "platform/api/Time.h"

#include <memory>

namespace HideEngineDiagnostic {

namespace {

// Counted from the engine's answer: an answer at 2 s gives the release at 8 s and the exit at 9 s.
// The "(6s)" in the report is fixed text and does not follow this value.
constexpr double kRestrictedFor = 6.0;
constexpr double kExitAfterRelease = 1.0;

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The report grows by whole lines and is written whole after every step; a failed write is ignored.
struct Run {
    // Held by reference, so the engine must outlive the chain up to release().
    MenuBarHideEngine& engine;
    std::function<void(int)> exitProcess;
    QString report;
    int status = 0;

    void write() const { ReportFile::write(reportName, report); }
};

void release(const std::shared_ptr<Run>& run) {
    // Reached after a failed restriction too, so such a report holds both the error line and the
    // release line.
    run->engine.release();
    run->report += QStringLiteral("  \u21A9\uFE0E release — Items wieder eingeblendet\n");
    run->write();
    platform::mainQueue::asyncAfter(kExitAfterRelease, [run] { run->exitProcess(run->status); });
}

}  // namespace

void run(MenuBarHideEngine& engine, std::function<void(int)> exitProcess) {
    auto state = std::make_shared<Run>(Run{engine, std::move(exitProcess), {}, 0});
    state->report = QStringLiteral("HideEngine test @ ") + ReportFile::timestamp() +
                    QStringLiteral("\n  isAvailable=") + flag(engine.isAvailable()) +
                    QStringLiteral("\n  AXTrusted=") + flag(PermissionManager::hasAccessibility()) +
                    QStringLiteral("\n");
    // Written before the engine is asked, so the head of the report does not depend on an answer.
    state->write();
    // The completion runs once: at once for the engine's own errors, later on the main queue otherwise.
    engine.restrict(
        {}, MenuBarHideEngine::allowedSystemItems(), [state](const std::optional<platform::Error>& error) {
            if (error) {
                state->report += QStringLiteral("  ❌ restrict error: ") + error->localizedDescription +
                                 QStringLiteral("\n");
                state->status = 1;
            } else {
                state->report += QStringLiteral("  ✅ restrict OK — Drittanbieter-Items ausgeblendet (6s)\n");
            }
            state->write();
            platform::mainQueue::asyncAfter(kRestrictedFor, [state] { release(state); });
        });
}

}  // namespace HideEngineDiagnostic
