#pragma once
// What the tests of the controller's cache, activation and pinning read of the desktop: where another
// application's item stands, the own items' lengths, the drags in the event log, and the keys of the
// detected items. The shared detected list starts empty in every test.

#include "support/AppDesk.h"

#include "engines/ScannerModel.h"
#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptDriver.h"
#include "platform/ui/FloatingPanel.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace testSupport {

// A desktop of one display with the system's clock fixed at the right end of the menu bar and these
// applications (JSON objects, separated by commas); `more` adds fields of the scenario.
inline QByteArray clockDesktop(int width, int height, const char* applications, const char* more = nullptr) {
    QByteArray json =
        QStringLiteral(R"({ "displays": [{ "width": %1, "height": %2 }], )").arg(width).arg(height).toUtf8();
    if (more) json += QByteArray(more) + ", ";
    json += R"("applications": [
  { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
    "items": [ { "name": "Clock", "width": 80, "fixed": true, "systemItem": 2, "text": "09:00" } ] },)";
    return json + applications + "] }";
}

class ControllerDesk : public AppDesk {
public:
    explicit ControllerDesk(const QByteArray& scenario) : AppDesk(scenario) {
        ScannerModel::shared().setDetected({});
    }
    ~ControllerDesk() {
        // Work still under way ends before the desktop goes.
        controller.reset();
        wait(5);
        ScannerModel::shared().setDetected({});
    }

    // The first item of this owner, left to right.
    platform::desktop::StatusItemRecord item(const QString& owner) const {
        for (const auto& record : desk.model().barItems()) {
            if (record.owner == owner) return record;
        }
        ADD_FAILURE() << "no item of " << owner.toStdString();
        return {};
    }
    double x(const QString& owner) const { return item(owner).x; }
    bool shown(const QString& owner) const { return item(owner).onDisplay; }
    double length(const QString& autosaveName) const {
        const auto found = own(autosaveName);
        return found ? found->width : -1;
    }
    double hiddenSeparator() const { return length(QStringLiteral("Brisel.HiddenSeparator")); }
    double chevronLeft() const { return own(QStringLiteral("Brisel.Main"))->x; }

    struct Drag {
        double time;
        QString owner;
        quint32 window;
        double toX;
    };
    std::vector<Drag> drags() {
        std::vector<Drag> result;
        for (const auto& entry : model().log(QStringLiteral("drag"))) {
            result.push_back({entry.time, entry.detail[QStringLiteral("owner")].toString(),
                              static_cast<quint32>(entry.detail[QStringLiteral("window")].toInteger()),
                              entry.detail[QStringLiteral("toX")].toDouble()});
        }
        return result;
    }
    QStringList draggedOwners() {
        QStringList owners;
        for (const Drag& drag : drags()) owners << drag.owner;
        return owners;
    }
    static QStringList detectedKeys() {
        QStringList keys;
        for (const BarItem& item : ScannerModel::shared().detected()) keys << item.key;
        return keys;
    }
    // Seconds on the virtual clock, as the event log stamps its entries.
    static double now() { return platform::clock::monotonic(); }

    // One line of a desktop script, as a user would act through it (a click reaches the widget under the
    // point of Brisel's windows too); answers its failure, if any.
    std::optional<QString> run(const QString& line) {
        QString error;
        auto commands = platform::desktop::parseScript(line + QLatin1Char('\n'), &error);
        if (!commands) return error;
        platform::desktop::ScriptDriver driver(model(), *commands, stdout, stderr);
        const std::optional<QString> failure = driver.execute(commands->front());
        desk.time().runUntilIdle();
        return failure;
    }
    void clickThrough(QPointF at) {
        ASSERT_FALSE(run(QStringLiteral("click %1 %2").arg(at.x()).arg(at.y())));
    }

    // The panel's tiles: the keys of every section in order, and the centre of one tile in global
    // coordinates.
    static QStringList panelKeys() {
        QStringList keys;
        forEachTile([&](const QJsonObject& tile) { keys << tile[QStringLiteral("key")].toString(); });
        return keys;
    }
    static std::optional<QPointF> tileCentre(const QString& key) {
        std::optional<QPointF> centre;
        forEachTile([&](const QJsonObject& tile) {
            if (centre || tile[QStringLiteral("key")].toString() != key) return;
            const QJsonArray f = tile[QStringLiteral("frame")].toArray();
            centre = QPointF(f[0].toDouble() + f[2].toDouble() / 2, f[1].toDouble() + f[3].toDouble() / 2);
        });
        EXPECT_TRUE(centre) << "no tile " << key.toStdString();
        return centre;
    }

    // Lets virtual time go on in small steps until `done` answers true; false when it did not in time.
    bool waitUntil(const std::function<bool()>& done, double atMost = 10) {
        for (double waited = 0; waited < atMost; waited += 0.01) {
            if (done()) return true;
            wait(0.01);
        }
        return done();
    }
    // Lets the capture pass under way, or the one about to start, end: its separators stand at 1 point
    // until then.
    bool waitForPassEnd() {
        return waitUntil([this] { return hiddenSeparator() == 1; }) &&
               waitUntil([this] { return hiddenSeparator() == StatusBarController::collapsedLength; });
    }

    static void forEachTile(const std::function<void(const QJsonObject&)>& visit) {
        platform::ui::FloatingPanel* window = BriselBar::shared().window();
        if (!window) return;
        for (const QJsonValue& section : window->scriptDescription()[QStringLiteral("sections")].toArray()) {
            for (const QJsonValue& tile : section[QStringLiteral("tiles")].toArray()) visit(tile.toObject());
        }
    }

    // Starts the controller and lets the first capture pass and its re-hiding end.
    void startPastFirstPass() {
        makeController();
        wait(4);
    }
};

}  // namespace testSupport
