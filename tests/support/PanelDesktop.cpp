/*
 * Builds one desktop per process from the default scenario, points the weather service at a
 * loopback server and fixes the host figures, so that pictures come out the same on each run.
 * `shared` makes it on first use, and tests call `reset` before their own steps. After showing the
 * panel they let virtual time pass with `settle`, then read the dump or the screenshot. The
 * picture comparison stands apart and needs only an image and the reference folder.
 */
#include "support/PanelDesktop.h"

#include "app/base/Preferences.h"
#include "engines/MenuBarScanner.h"
#include "panel/BriselBar.h"
#include "platform/api/Defaults.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/ui/FloatingPanel.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

namespace {

// Holds the desktop in a pointer and not as a plain static, so that it can be destroyed before the
// program's statics are.
std::unique_ptr<PanelDesktop>& instance() {
    static std::unique_ptr<PanelDesktop> desktop;
    return desktop;
}

// Edits the default scenario in memory: the appearance, no host statistics of its own, and two
// displays side by side, the second starting at x 1440 where the first ends.
QByteArray scenario(bool dark) {
    QFile file(QStringLiteral(":/resources/scenarios/default.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    root[QStringLiteral("appearance")] = dark ? QStringLiteral("dark") : QStringLiteral("light");
    root.remove(QStringLiteral("hostStatistics"));
    root[QStringLiteral("displays")] = QJsonArray{
        QJsonObject{{QStringLiteral("width"), 1440}, {QStringLiteral("height"), 900}},
        QJsonObject{
            {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 800}, {QStringLiteral("x"), 1440}},
    };
    return QJsonDocument(root).toJson();
}

// The same forecast answers each request, whatever its target.
const QByteArray kForecast =
    R"({"current":{"temperature_2m":21.5,"weather_code":2},"daily":{"temperature_2m_max":[24.4],"temperature_2m_min":[12.6]}})";

}  // namespace

PanelDesktop& PanelDesktop::shared(bool dark) {
    if (!instance()) {
        // The constructor is private, so `make_unique` can't reach it.
        instance().reset(new PanelDesktop(dark));
        // Gone before the application object, as the panel's window is.
        qAddPostRoutine([] { instance().reset(); });
    }
    return *instance();
}

// `weather` is declared before `test`, so the server is up before the desktop is made and is
// destroyed after it.
PanelDesktop::PanelDesktop(bool dark)
    : weather(std::make_unique<LoopbackHttpServer>([](int, const QString&) {
          LoopbackHttpServer::Reply reply;
          reply.body = kForecast;
          return reply;
      })),
      test(std::make_unique<TestDesktop>(scenario(dark))) {
    Preferences::registerDefaults();
    // The server's port differs from run to run, so its address can be stored only once it is
    // listening.
    platform::Defaults::standard().set(WeatherService::baseUrlKey, weather->baseUrl());
    platform::useFixedHostFigures(platform::HostFigures{42.5, 63.2, 71.4, 88.0, 2.5, 0.04});
}

void PanelDesktop::reset() {
    BriselBar::shared().hide();
    // A callback left by one test would otherwise run in the next, when what it captured may be
    // gone.
    BriselBar::shared().onClose = nullptr;
    platform::Defaults& defaults = platform::Defaults::standard();
    for (const QString& key : {PrefKey::tileStyle, PrefKey::showSystemTiles, PrefKey::showWeather,
                               PrefKey::hiddenItems, QStringLiteral("brisel.tileOrder")}) {
        defaults.remove(key);
    }
    // Lets what the hiding and the changed preferences set off run out before the test begins.
    settle(0.5);
}

void PanelDesktop::settle(double seconds) { test->time().runFor(seconds); }

std::vector<BarGroup> PanelDesktop::groups(size_t count) const {
    std::vector<MenuBarItemInfo> windows = MenuBarScanner::scan();
    // The limit applies to the scanned windows before they are grouped, so there can be fewer
    // groups than `count`.
    if (windows.size() > count) windows.resize(count);
    return BriselBar::makeGroups(windows);
}

// A square of 24 by 24: with `right` 1100 it spans x 1076 to 1100 and y 876 to 900.
QRectF PanelDesktop::anchor(double right) const { return QRectF(right - 24, 900 - 24, 24, 24); }

// The second display covers x 1440 to 2720, so `right` must lie between 1464 and 2720 for the
// square to fit on it.
QRectF PanelDesktop::anchorOnSecondDisplay(double right) const {
    return QRectF(right - 24, 900 - 24, 24, 24);
}

QJsonObject PanelDesktop::dump() const {
    platform::ui::FloatingPanel* window = BriselBar::shared().window();
    // Before the panel has a window the answer is still an object, so callers can read "visible"
    // in either case.
    return window ? window->scriptDescription() : QJsonObject{{QStringLiteral("visible"), false}};
}

QImage PanelDesktop::screenshot() const { return platform::desktop::renderDesktopPicture(test->model()); }

std::optional<QString> compareWithReference(const QImage& picture, const QString& name) {
    const QString folder =
        QString::fromLocal8Bit(std::getenv("BRISEL_SOURCE_DIR")) + QStringLiteral("/tests/panel/reference");
    const QString path = folder + QLatin1Char('/') + name;
    // In this mode nothing is compared: the picture becomes the new reference and the check
    // passes.
    if (qEnvironmentVariable("BRISEL_UPDATE_REFERENCES") == u"1") {
        QDir().mkpath(folder);
        picture.save(path, "PNG");
        return std::nullopt;
    }
    // Both pictures get the same 32-bit format, as the loop below reads their rows as `QRgb`
    // values. A file that can't be loaded stays a null image through the conversion.
    const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (reference.isNull()) return QStringLiteral("no reference %1").arg(path);
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    // Must come before the loop, which uses one width and height for both pictures.
    if (actual.size() != reference.size()) return QStringLiteral("sizes differ");
    // A pixel differs when a channel is off by more than 40 levels; more than 32 such pixels fail.
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // The largest of the four channel differences counts, not their sum: red 200 against
            // 160 is 40 and passes, against 159 it is 41 and counts.
            const int distance =
                std::max({std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                          std::abs(qBlue(a[x]) - qBlue(r[x])), std::abs(qAlpha(a[x]) - qAlpha(r[x]))});
            if (distance > 40) ++differing;
        }
    }
    if (differing > 32) {
        const QString actualPath = QDir::tempPath() + QLatin1Char('/') + name;
        actual.save(actualPath, "PNG");
        // The two paths are filled in by one call, so a percent sign and digit inside the first
        // can't be taken for a place marker.
        return QStringLiteral("%1 pixels differ from %2 (the picture is in %3)")
            .arg(differing)
            .arg(path, actualPath);
    }
    return std::nullopt;
}

}  // namespace testing_support
