// The Language tab's restart: the running instance ends only once the new instance has started (which
// is told to wait for this process to end); when the start fails, or the run skips it on purpose, it
// keeps running and says which in the system log. A program of its own, since ending the application
// stops its run loop.

#include "settings/LanguageTab.h"

#include "platform/api/Application.h"
#include "platform/api/Process.h"
#include "support/LogCapture.h"
#include "support/ScopedLauncher.h"

#include "settings/SettingsDesktop.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(LanguageRestart, AStartThatFailedOrWasSkippedLeavesTheProgramRunningAndSaysWhich) {
    using platform::process::LaunchOutcome;
    const QString failed = QStringLiteral("Brisel: restart failed: the new instance did not start");
    const QString skipped = QStringLiteral("Brisel: restart skipped: this run starts no new instance");
    struct Case {
        LaunchOutcome outcome;
        QString logged;
        QString notLogged;
    };
    for (const Case& c :
         {Case{LaunchOutcome::failed, failed, skipped}, Case{LaunchOutcome::skipped, skipped, failed}}) {
        SettingsDesktop::shared().reset();
        const testSupport::LogCapture log;
        int starts = 0;
        const testSupport::ScopedLauncher launcher([&starts, &c](const QString&, const QStringList&) {
            ++starts;
            return c.outcome;
        });
        QSignalSpy ending(&platform::Application::shared(), &platform::Application::terminating);
        LanguageTab::relaunch();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ending.count(), 0);
        EXPECT_FALSE(platform::Application::shared().isTerminating());
        EXPECT_TRUE(log.lines().contains(c.logged)) << log.lines().join(u'\n').toStdString();
        EXPECT_FALSE(log.lines().contains(c.notLogged)) << log.lines().join(u'\n').toStdString();
    }
}

TEST(LanguageRestart, AStartedInstanceWaitingForThisOneEndsIt) {
    SettingsDesktop::shared().reset();
    QStringList given;
    const testSupport::ScopedLauncher launcher([&given](const QString&, const QStringList& arguments) {
        given = arguments;
        return platform::process::LaunchOutcome::started;
    });
    QSignalSpy ending(&platform::Application::shared(), &platform::Application::terminating);
    LanguageTab::relaunch();
    EXPECT_EQ(ending.count(), 1);
    const qsizetype after = given.indexOf(QStringLiteral("--after-pid"));
    ASSERT_GE(after, 0) << given.join(u' ').toStdString();
    EXPECT_EQ(given.value(after + 1), QString::number(platform::process::currentId()));
    EXPECT_TRUE(given.contains(QStringLiteral("--new-instance")));
}

}  // namespace
