#include "platform/api/Paths.h"

#include <QDir>
#include <QStandardPaths>

#include <mutex>

namespace platform::paths {

namespace {

std::mutex& homeMutex() {
    static std::mutex mutex;
    return mutex;
}

QString& homeSlot() {
    static QString home;
    return home;
}

// An XDG variable counts only when it holds an absolute path.
QString absoluteEnvironmentPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

}  // namespace

void setHome(const QString& home) {
    const QString cleaned = home.isEmpty() ? QString() : QDir::cleanPath(QDir(home).absolutePath());
    std::lock_guard lock(homeMutex());
    homeSlot() = cleaned;
}

QString home() {
    std::lock_guard lock(homeMutex());
    return homeSlot();
}

QString configHome() {
    const QString runHome = home();
    if (!runHome.isEmpty()) return runHome + QStringLiteral("/.config");
    const QString xdg = absoluteEnvironmentPath("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString runtimeDir() {
    const QString runHome = home();
    if (!runHome.isEmpty()) return runHome + QStringLiteral("/run");
    const QString xdg = absoluteEnvironmentPath("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) return xdg;
    // Qt's fallback is a folder under the temporary folder that it creates private to the user (and
    // refuses when another user owns it).
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString reportDir() {
    const QString runHome = home();
    if (!runHome.isEmpty()) return runHome + QStringLiteral("/tmp");
    return QStringLiteral("/tmp");
}

QString reportPath(const QString& fileName) { return reportDir() + u'/' + fileName; }

}  // namespace platform::paths
