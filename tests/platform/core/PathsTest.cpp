/*
 * Checks where the path functions put the configuration, runtime and report folders, first with a
 * home set and then without one. With a home, the folders lie under it whatever the XDG variables
 * say; without one, those variables or a fallback decide. Both inputs belong to the whole process,
 * so the fixture records them before a test changes them and puts them back in TearDown.
 */
#include "platform/api/Paths.h"

#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace paths = platform::paths;

namespace {

// Sets environment variables and the home for one test and puts them back after it (the home the test
// run gave the process, not none).
class PathsTest : public ::testing::Test {
protected:
    void TearDown() override {
        paths::setHome(previousHome);
        for (const auto& [name, value] : saved) put(name, value);
    }

    // An absent value unsets the variable.
    void setEnvironment(const QByteArray& name, std::optional<QByteArray> value) {
        // Only the first call for a name records it: the second test sets XDG_CONFIG_HOME three
        // times, and a later save would store the test's own value as the original.
        if (!saved.count(name))
            saved[name] = qEnvironmentVariableIsSet(name.constData())
                              ? std::optional(qgetenv(name.constData()))
                              : std::nullopt;
        put(name, value);
    }

private:
    static void put(const QByteArray& name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }

    // Read while the fixture is constructed, so before the test body can call setHome.
    const QString previousHome = paths::home();
    std::map<QByteArray, std::optional<QByteArray>> saved;
};

}  // namespace

TEST_F(PathsTest, AHomePutsEveryPathUnderIt) {
    setEnvironment("XDG_CONFIG_HOME", "/elsewhere/config");
    setEnvironment("XDG_RUNTIME_DIR", "/elsewhere/run");
    // The trailing slash is dropped, so appending gives /runs/one/.config with a single separator.
    paths::setHome("/runs/one/");
    EXPECT_EQ(paths::home(), QStringLiteral("/runs/one"));
    EXPECT_EQ(paths::configHome(), QStringLiteral("/runs/one/.config"));
    EXPECT_EQ(paths::runtimeDir(), QStringLiteral("/runs/one/run"));
    EXPECT_EQ(paths::reportDir(), QStringLiteral("/runs/one/tmp"));
    EXPECT_EQ(paths::reportPath("brisel_hide.log"), QStringLiteral("/runs/one/tmp/brisel_hide.log"));

    paths::setHome("relative/home");
    EXPECT_EQ(paths::home(), QDir::current().absoluteFilePath("relative/home"));
}

TEST_F(PathsTest, WithoutAHomeTheSessionsFoldersAreUsed) {
    setEnvironment("XDG_CONFIG_HOME", "/xdg/config");
    setEnvironment("XDG_RUNTIME_DIR", "/xdg/run");
    paths::setHome(QString());
    EXPECT_TRUE(paths::home().isEmpty());
    EXPECT_EQ(paths::configHome(), QStringLiteral("/xdg/config"));
    EXPECT_EQ(paths::runtimeDir(), QStringLiteral("/xdg/run"));
    EXPECT_EQ(paths::reportPath("x.log"), QStringLiteral("/tmp/x.log"));

    // Relative or empty XDG values do not count.
    setEnvironment("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(paths::configHome(), QDir::homePath() + "/.config");
    setEnvironment("XDG_CONFIG_HOME", QByteArray(""));
    EXPECT_EQ(paths::configHome(), QDir::homePath() + "/.config");
    // The fallback's location is not fixed here, just that there is one.
    setEnvironment("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_FALSE(paths::runtimeDir().isEmpty());
}
