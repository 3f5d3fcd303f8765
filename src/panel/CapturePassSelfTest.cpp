/*
 * Runs one full capture pass between two scans of the menu bar and reports whether the window
 * numbers came back in the same order. The verdict is computed from the two record lists, while
 * the report also prints both as numbers, so that a change can be traced to the window that moved.
 */
#include "panel/CapturePass.h"

#include "engines/CaptureEngine.h"
#include "engines/ReportFile.h"
#include "platform/api/Time.h"

#include <QStringList>

namespace CaptureEngine {

static QString windowNumbers(const std::vector<Raw>& records) {
    QStringList numbers;
    for (const Raw& record : records) numbers.append(QString::number(record.id));
    return QLatin1Char('[') + numbers.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void runSelfTest(double stageX, double menuBarY, double thresholdX) {
    const QString started = ReportFile::timestamp();
    const std::vector<Raw> before = scanAll();
    const std::vector<BarItem> items = captureAll(stageX, menuBarY, thresholdX);
    // The pass may have ended with a drag back; the row gets time to settle before it is compared.
    platform::sleepFor(0.3);
    const std::vector<Raw> after = scanAll();

    QStringList labels;
    for (const BarItem& item : items) {
        labels.append(QLatin1Char('"') + (item.label.isEmpty() ? item.info.owner : item.label) +
                      QLatin1Char('"'));
    }
    // Unequal counts settle the verdict and keep the loop from reading past the end of `after`.
    bool sameOrder = before.size() == after.size();
    for (size_t i = 0; sameOrder && i < before.size(); ++i) sameOrder = before[i].id == after[i].id;

    QString report = QStringLiteral("CaptureEngine self-test @ ") + started + QLatin1Char('\n');
    report += QStringLiteral("  vorher: %1 Items, Reihenfolge-IDs: %2\n")
                  .arg(before.size())
                  .arg(windowNumbers(before));
    // The labels go in last, because a percent sign in text inserted earlier could be taken for a
    // place marker by the next `arg`.
    report += QStringLiteral("  → %1 Items captured: [%2]\n")
                  .arg(items.size())
                  .arg(labels.join(QStringLiteral(", ")));
    report += QStringLiteral("  nachher: %1 Items, Reihenfolge-IDs: %2\n")
                  .arg(after.size())
                  .arg(windowNumbers(after));
    report += sameOrder ? QStringLiteral("  ✅ Reihenfolge erhalten\n")
                        : QStringLiteral("  ⚠️ Reihenfolge verändert!\n");
    ReportFile::write(QStringLiteral("brisel_capture_all.log"), report);
}

}  // namespace CaptureEngine
