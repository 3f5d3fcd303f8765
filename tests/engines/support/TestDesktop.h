#pragma once
// A simulated desktop for one test: fresh virtual time, the scenario's services installed, a home of
// its own (so reports land in a temporary folder), and helpers to find items and run work on the
// global queue to its end.

#include "platform/api/Paths.h"
#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/Desktop.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TestDesktop {
public:
    explicit TestDesktop(const QByteArray& json) : time(platform::VirtualTime::install()) {
        platform::paths::setHome(home.path());
        QString error;
        auto scenario = platform::desktop::parseScenario(json, &error);
        if (!scenario) {
            ADD_FAILURE() << "scenario refused: " << error.toStdString();
            scenario = platform::desktop::Scenario{};
        }
        platform::desktop::DesktopOptions options;
        options.persistState = false;
        options.applyScenarioSettings = false;
        options.otherInstances = [] { return std::vector<qint32>{}; };
        options.externalOpener = [](const QUrl&) {};
        desktop = platform::desktop::Desktop::create(*scenario, options);
        desktop->install();
    }
    static QByteArray resource(const QString& fileName) {
        QFile file(QStringLiteral(":/resources/scenarios/") + fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        return file.readAll();
    }
    ~TestDesktop() {
        desktop.reset();
        platform::paths::setHome(QString());
    }

    platform::desktop::DesktopModel& model() { return desktop->model(); }
    std::optional<platform::desktop::StatusItemRecord> item(const QString& owner) const {
        for (const auto& item : desktop->model().barItems()) {
            if (item.owner == owner) return item;
        }
        return std::nullopt;
    }
    std::vector<quint32> row() const {
        std::vector<quint32> windows;
        for (const auto& item : desktop->model().barItems()) {
            if (item.onScreen) windows.push_back(item.window);
        }
        return windows;
    }
    // Runs `work` on a worker of the global queue and lets virtual time go on until it has ended.
    void onWorker(std::function<void()> work, double atMost = 60) {
        std::atomic<bool> done = false;
        platform::globalQueue::async([&done, work = std::move(work)] {
            work();
            done = true;
        });
        for (double waited = 0; !done && waited < atMost; waited += 0.05) time.runFor(0.05);
        EXPECT_TRUE(done) << "the work did not end in " << atMost << " s of virtual time";
    }
    QString reportPath(const QString& name) const { return platform::paths::reportPath(name); }

    QTemporaryDir home;
    platform::VirtualTime& time;
    std::unique_ptr<platform::desktop::Desktop> desktop;
};
