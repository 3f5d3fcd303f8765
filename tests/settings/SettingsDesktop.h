#pragma once
// One simulated desktop for a whole settings test program: the settings window and the arrange overlay
// are made once per process and stay registered with the desktop they were made on. A fake
// status-item controller records the settings window's requests, and the fake login item lets a test
// make registration fail. Also the settings window's dump, a picture of a part of the desktop, and the
// comparison of a picture with its reference in tests/settings/reference.

#include "base/Languages.h"
#include "base/Preferences.h"
#include "engines/ScannerModel.h"
#include "platform/api/Application.h"
#include "platform/api/Defaults.h"
#include "platform/api/LoginItem.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "settings/ArrangeHUD.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowController.h"
#include "settings/StatusBarLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/FakeLoginItem.h"
#include "support/ReferencePicture.h"
#include "support/StoredDefaults.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

// What the settings window asked of the status-item controller.
struct RecordedRequests {
    int refreshDetected = 0;
    int enterArrangeMode = 0;
    std::vector<std::pair<QString, bool>> pins;
    // Whether the controller takes pin requests (false: a capture pass or arrange mode is under way).
    bool acceptsPins = true;
    // Whether the settings window was visible when arrange mode was asked for.
    std::vector<bool> windowVisibleAtArrange;
};

class SettingsDesktop {
public:
    // The first call makes the desktop (the default one when no scenario is given); later calls answer
    // the same one.
    static SettingsDesktop& shared(const QByteArray& scenario = QByteArray()) {
        static std::unique_ptr<SettingsDesktop> instance;
        if (!instance) {
            instance.reset(new SettingsDesktop(scenario.isEmpty() ? defaultScenario() : scenario));
            qAddPostRoutine([] { instance.reset(); });
        }
        return *instance;
    }

    // The default desktop (1440 x 900) with a second display to its right, light or dark.
    static QByteArray defaultScenario(bool dark = false, bool engine = false) {
        QFile file(QStringLiteral(":/resources/scenarios/default.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        root[QStringLiteral("appearance")] = dark ? QStringLiteral("dark") : QStringLiteral("light");
        root[QStringLiteral("hostStatistics")] = QJsonObject{
            {QStringLiteral("cpu"), 20},     {QStringLiteral("ram"), 40},    {QStringLiteral("disk"), 60},
            {QStringLiteral("battery"), 80}, {QStringLiteral("netDown"), 1}, {QStringLiteral("netUp"), 0.1}};
        root[QStringLiteral("privateFramework")] = QJsonObject{{QStringLiteral("present"), engine}};
        root[QStringLiteral("displays")] = QJsonArray{
            QJsonObject{{QStringLiteral("width"), 1440}, {QStringLiteral("height"), 900}},
            QJsonObject{{QStringLiteral("width"), 1280},
                        {QStringLiteral("height"), 800},
                        {QStringLiteral("x"), 1440}},
        };
        return QJsonDocument(root).toJson();
    }

    testSupport::TestDesktop& desktop() { return *test; }
    platform::desktop::DesktopModel& model() { return test->model(); }

    // Closes the window and the overlay, forgets every stored value, the detected items, the language
    // and the recorded requests, and reconnects the fake controller.
    void reset() {
        SettingsWindowController::closeWindowIfMade();
        ArrangeHUD::shared().hide();
        ArrangeHUD::shared().onDone = nullptr;
        LanguageManager::shared().apply(QString(), false);
        testSupport::clearStoredDefaults();
        loginItem.reset();
        ScannerModel::shared().setDetected({});
        ScannerModel::shared().setMenuBarApps({});
        requests = RecordedRequests{};
        model().setAccessibility(true);
        connectController();
        platform::Application::shared().setActivationPolicy(platform::ActivationPolicy::Accessory);
        settle();
    }

    void connectController() {
        StatusBarLink::shared().connect(StatusBarLink::Handlers{
            [this] { ++requests.refreshDetected; },
            [this] {
                ++requests.enterArrangeMode;
                const SettingsWindow* window = SettingsWindowController::shared().window();
                requests.windowVisibleAtArrange.push_back(window && window->isVisible());
            },
            [this](const QString& key, bool pinned) {
                requests.pins.emplace_back(key, pinned);
                return requests.acceptsPins ? PinRequest::sent : PinRequest::refused;
            }});
    }
    void disconnectController() { StatusBarLink::shared().connect({}); }

    // A tab's view of its own on screen, at the size the window gives it, in that hiding mode, drawn.
    template <class Tab>
    std::unique_ptr<Tab> showTab(SettingsState& state, bool engine = false) {
        SettingsEnvironment environment = SettingsEnvironment::standard(state);
        environment.usesEngine = [engine] { return engine; };
        auto tab = std::make_unique<Tab>(environment);
        tab->resize(536, 440);
        tab->show();
        settle();
        return tab;
    }

    // Lets virtual time pass: redraws, animations, background scans.
    void settle(double seconds = 0.5) { test->time().runFor(seconds); }

    QJsonObject dumpSettings() const {
        const SettingsWindow* window = SettingsWindowController::shared().window();
        return window ? window->scriptDescription() : QJsonObject{{QStringLiteral("visible"), false}};
    }

    // The desktop's picture, cut to `area` (global coordinates).
    QImage screenshot(const QRect& area) const {
        return platform::desktop::renderDesktopPicture(test->model()).copy(area);
    }
    QImage screenshot() const { return platform::desktop::renderDesktopPicture(test->model()); }

    RecordedRequests requests;
    testSupport::FakeLoginItem& loginItem = testSupport::fakeLoginItem();

private:
    explicit SettingsDesktop(const QByteArray& scenario)
        : test(std::make_unique<testSupport::TestDesktop>(scenario)) {
        Preferences::registerDefaults();
        connectController();
    }
    std::unique_ptr<testSupport::TestDesktop> test;
};

// A detected item with only a key and a label.
inline BarItem detectedItem(const QString& key, const QString& label) {
    BarItem made;
    made.key = key;
    made.label = label;
    return made;
}

// The rows of a dump, or of one card in it, as a list of objects.
inline std::vector<QJsonObject> rowsOf(const QJsonValue& rows) {
    std::vector<QJsonObject> out;
    for (const QJsonValue& row : rows.toArray()) out.push_back(row.toObject());
    return out;
}

// The first row of that kind (and name, when given).
inline std::optional<QJsonObject> findRow(const QJsonArray& rows, const QString& name) {
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        if (row.value(QStringLiteral("name")).toString() == name) return row;
        if (row.contains(QStringLiteral("rows"))) {
            if (auto inner = findRow(row.value(QStringLiteral("rows")).toArray(), name)) return inner;
        }
    }
    return std::nullopt;
}

// Compares a picture with the reference of that name in tests/settings/reference (writing it instead
// with BRISEL_UPDATE_REFERENCES=1): answers what differs, or nothing.
inline std::optional<QString> compareWithReference(const QImage& picture, const QString& name) {
    return testSupport::compareWithReference(picture, QStringLiteral("tests/settings/reference"), name);
}
