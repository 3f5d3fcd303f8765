/*
 * Keeps one simulated desktop per process and drives it for the panel's tests. The first call of
 * shared() starts the loopback forecast server, then the desktop from a changed copy of the
 * default scenario, and points the weather service at the server. Tests then share the bar, the
 * standard defaults and the virtual clock, so they call reset() before they set up a case and
 * settle() before they look at it.
 */
#include "support/PanelDesktop.h"

#include "base/Preferences.h"
#include "engines/MenuBarScanner.h"
#include "panel/BriselBar.h"
#include "platform/api/Defaults.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/ui/FloatingPanel.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"
#include "support/LoopbackHttpServer.h"
#include "support/ReferencePicture.h"
#include "support/TestDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdlib>

namespace testSupport {

namespace {

// Empty until shared() fills it, and empty again once the application object is going away, so the
// later destruction of the static has nothing left to do.
std::unique_ptr<PanelDesktop>& instance() {
    static std::unique_ptr<PanelDesktop> desktop;
    return desktop;
}

QByteArray scenario(bool dark) {
    QFile file(QStringLiteral(":/resources/scenarios/default.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    root[QStringLiteral("appearance")] = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // The constructor fixes the host figures itself, so the scenario brings none.
    root.remove(QStringLiteral("hostStatistics"));
    // The second display starts at x 1440, the right edge of the first, so the two cover x 0 to
    // 2720 without a gap.
    root[QStringLiteral("displays")] = QJsonArray{
        QJsonObject{{QStringLiteral("width"), 1440}, {QStringLiteral("height"), 900}},
        QJsonObject{
            {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 800}, {QStringLiteral("x"), 1440}},
    };
    return QJsonDocument(root).toJson();
}

const QByteArray kForecast =
    R"({"current":{"temperature_2m":21.5,"weather_code":2},"daily":{"temperature_2m_max":[24.4],"temperature_2m_min":[12.6]}})";

}  // namespace

PanelDesktop& PanelDesktop::shared(bool dark) {
    if (!instance()) {
        instance().reset(new PanelDesktop(dark));
        // Gone before the application object, as the panel's window is.
        qAddPostRoutine([] { instance().reset(); });
    }
    return *instance();
}

// The server is declared before the desktop, so it starts first and is destroyed last. Its handler
// ignores order and target: any request gets the forecast with status 200.
PanelDesktop::PanelDesktop(bool dark)
    : weather(std::make_unique<LoopbackHttpServer>([](int, const QString&) {
          LoopbackHttpServer::Reply reply;
          reply.body = kForecast;
          return reply;
      })),
      test(std::make_unique<TestDesktop>(scenario(dark))) {
    Preferences::registerDefaults();
    // The port is known only once the server runs. reset() leaves this key alone, so the address
    // holds for the whole process.
    platform::Defaults::standard().set(WeatherService::baseUrlKey, weather->baseUrl());
    platform::useFixedHostFigures(platform::HostFigures{42.5, 63.2, 71.4, 88.0, 2.5, 0.04});
}

void PanelDesktop::reset() {
    BriselBar::shared().hide();
    BriselBar::shared().onClose = nullptr;
    platform::Defaults& defaults = platform::Defaults::standard();
    for (const QString& key : {PrefKey::tileStyle, PrefKey::showSystemTiles, PrefKey::showWeather,
                               PrefKey::hiddenItems, QStringLiteral("brisel.tileOrder")}) {
        defaults.remove(key);
    }
    // Half a virtual second lets the hiding and the changed preferences take effect before the
    // next case.
    settle(0.5);
}

void PanelDesktop::settle(double seconds) { test->time().runFor(seconds); }

std::vector<BarGroup> PanelDesktop::groups(size_t count) const {
    std::vector<MenuBarItemInfo> windows = MenuBarScanner::scan();
    // The limit counts windows before they are grouped, so 9 windows may give fewer than 9 groups.
    // It only ever shortens the list.
    if (windows.size() > count) windows.resize(count);
    return BriselBar::makeGroups(windows);
}

// With `right` 1100 the rectangle spans x 1076 to 1100 and y 876 to 900, y growing upwards to the
// main display's top edge at 900.
QRectF PanelDesktop::anchor(double right) const { return QRectF(right - 24, 900 - 24, 24, 24); }

// Only `right` picks the display: 2000 gives x 1976 to 2000, within the second display's 1440 to
// 2720.
QRectF PanelDesktop::anchorOnSecondDisplay(double right) const {
    return QRectF(right - 24, 900 - 24, 24, 24);
}

// Before the bar has a window this still answers an object, with `visible` false, so a caller
// needs no null check.
QJsonObject PanelDesktop::dump() const {
    platform::ui::FloatingPanel* window = BriselBar::shared().window();
    return window ? window->scriptDescription() : QJsonObject{{QStringLiteral("visible"), false}};
}

QImage PanelDesktop::screenshot() const { return platform::desktop::renderDesktopPicture(test->model()); }

std::optional<QString> compareWithReference(const QImage& picture, const QString& name) {
    return compareWithReference(picture, QStringLiteral("tests/panel/reference"), name);
}

}  // namespace testSupport
