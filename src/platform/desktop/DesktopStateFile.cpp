/*
 * Stores item positions in one JSON file whose root maps each scenario to an object of keys and
 * numbers. Reading takes out one scenario's object; writing loads the whole root, replaces that
 * object and saves everything again.
 */
#include "platform/desktop/DesktopStateFile.h"

#include "platform/api/AtomicFile.h"
#include "platform/api/SystemLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::desktop {

namespace {

QJsonObject readAll(const QString& path) {
    QFile file(path);
    // A file that can't be opened or parsed, or whose root isn't an object, counts as empty:
    // reading then gives no positions, and writing starts from a blank root.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

}  // namespace

std::map<QString, double> readStoredPositions(const QString& path, const QString& scenario) {
    std::map<QString, double> positions;
    const QJsonObject entry = readAll(path).value(scenario).toObject();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        // Values that aren't numbers are skipped, not taken as 0.
        if (it.value().isDouble()) positions[it.key()] = it.value().toDouble();
    }
    return positions;
}

bool writeStoredPositions(const QString& path, const QString& scenario,
                          const std::map<QString, double>& positions) {
    QJsonObject all = readAll(path);
    QJsonObject entry;
    for (const auto& [key, value] : positions) entry.insert(key, value);
    all.insert(scenario, entry);
    QString error;
    if (!writeFileAtomically(path, QJsonDocument(all).toJson(QJsonDocument::Indented), &error)) {
        systemLog(QStringLiteral("desktop: cannot write %1 (%2)").arg(path, error));
        return false;
    }
    return true;
}

}  // namespace platform::desktop
