// Starting a new instance of the program: what it is started with, and which addresses may go to the
// desktop's opener.

#include "platform/api/Process.h"
#include "platform/services/ProcessLaunch.h"
#include "platform/services/UrlOpener.h"
#include "support/ScopedLauncher.h"

#include <QCoreApplication>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the launch code in this process and looks only at what would be started or refused. A
// scoped launcher takes the place of the real one and notes the program and arguments handed to
// it. The relaunch arguments belong to the whole process, so they are emptied after each test;
// otherwise a later launch would carry them too.
class ProcessLaunchTest : public ::testing::Test {
protected:
    void TearDown() override { platform::process::setRelaunchArguments({}); }
};

TEST_F(ProcessLaunchTest, NewInstanceIsThisProgramAskedToWaitForThisProcess) {
    EXPECT_EQ(platform::process::currentId(), static_cast<qint32>(::getpid()));
    platform::process::setRelaunchArguments({QStringLiteral("--home"), QStringLiteral("/tmp/a home")});
    QString startedProgram;
    QStringList startedArguments;
    const testSupport::ScopedLauncher launcher([&](const QString& program, const QStringList& arguments) {
        startedProgram = program;
        startedArguments = arguments;
        return platform::process::LaunchOutcome::started;
    });
    EXPECT_EQ(platform::process::launchNewInstance({QStringLiteral("--settings")}),
              platform::process::LaunchOutcome::started);
    EXPECT_EQ(startedProgram, QCoreApplication::applicationFilePath());
    // The order counts: the start's own flags, then the relaunch arguments, then those of this
    // call. "/tmp/a home" stays one argument despite its blank.
    EXPECT_EQ(startedArguments, (QStringList{QStringLiteral("--new-instance"), QStringLiteral("--after-pid"),
                                             QString::number(::getpid()), QStringLiteral("--home"),
                                             QStringLiteral("/tmp/a home"), QStringLiteral("--settings")}));
}

TEST_F(ProcessLaunchTest, OnlyWebAddressesGoToTheDesktopsOpener) {
    // Refused before anything is handed over, whether or not opening outside is allowed.
    for (const char* address :
         {"file:///etc/passwd", "x-apple.systempreferences:com.apple.preference.security",
          "javascript:alert(1)", "mailto:someone@example.com", "https://", "not a url"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(platform::services::openWithDesktopOpener(QUrl(QString::fromLatin1(address))));
    }
}

}  // namespace
