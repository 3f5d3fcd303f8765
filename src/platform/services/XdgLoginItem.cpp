#include "platform/services/XdgLoginItem.h"

#include "platform/api/AtomicFile.h"
#include "platform/api/Paths.h"
#include "platform/services/DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace platform::services {

namespace {

// More than any entry of ours; a larger file is not read to its end.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

// Whether `named`, as an Exec line names a program (an absolute path, or a name found on PATH), is the
// file at `program`.
bool namesProgram(const QString& named, const QString& program) {
    QString path = named;
    if (!path.contains(u'/')) path = QStandardPaths::findExecutable(path);
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    if (QDir::cleanPath(path) == QDir::cleanPath(program)) return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(program).canonicalFilePath();
}

// An entry counts as this program's login item only when the desktop would start this program from it at
// login: an application entry whose Exec line starts `program`, neither hidden nor switched off.
bool startsProgramAtLogin(const QByteArray& contents, const QString& program) {
    const std::optional<QHash<QString, QString>> group = readMainGroup(contents);
    if (!group || group->value(QStringLiteral("Type")) != QLatin1String("Application")) return false;
    if (group->value(QStringLiteral("Hidden")) == QLatin1String("true")) return false;
    if (group->value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false")) return false;
    const std::optional<QString> started = execProgram(group->value(QStringLiteral("Exec")));
    return started && namesProgram(*started, program);
}

}  // namespace

XdgLoginItem::XdgLoginItem(QString autostartFolder, QString programPath)
    : givenFolder(std::move(autostartFolder)), givenProgram(std::move(programPath)) {}

QString XdgLoginItem::folder() const {
    return givenFolder ? *givenFolder : paths::configHome() + QStringLiteral("/autostart");
}

QString XdgLoginItem::program() const {
    if (givenProgram) return *givenProgram;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString XdgLoginItem::entryPath() const { return folder() + QStringLiteral("/brisel.desktop"); }

QByteArray XdgLoginItem::entryContents(const QString& programPath) {
    const QString contents = QStringLiteral(
                                 "[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=Brisel\n"
                                 "Exec=%1\n"
                                 "Terminal=false\n"
                                 "NoDisplay=true\n"
                                 "X-GNOME-Autostart-enabled=true\n")
                                 .arg(escapeEntryValue(quoteExecArgument(programPath)));
    return contents.toUtf8();
}

LoginItemStatus XdgLoginItem::status() const {
    const QString path = program();
    if (path.isEmpty()) return LoginItemStatus::NotFound;
    // Anything else in the entry's place (another program's entry, an empty or unreadable file, a hidden
    // or switched-off entry) starts nothing of ours; registering writes our own entry over it.
    QFile entry(entryPath());
    if (!QFileInfo(entry).isFile() || !entry.open(QIODevice::ReadOnly)) return LoginItemStatus::NotRegistered;
    return startsProgramAtLogin(entry.read(kMaxEntryBytes), path) ? LoginItemStatus::Enabled
                                                                  : LoginItemStatus::NotRegistered;
}

std::optional<QString> XdgLoginItem::registerItem() {
    const QString path = program();
    if (path.isEmpty()) return QString::fromLocal8Bit(std::strerror(ENOENT));
    QString error;
    if (!writeFileAtomically(entryPath(), entryContents(path), &error)) return error;
    return std::nullopt;
}

std::optional<QString> XdgLoginItem::unregisterItem() {
    const QByteArray native = QFile::encodeName(entryPath());
    if (::unlink(native.constData()) == 0) return std::nullopt;
    const int err = errno;
    // No entry to remove (or no folder to hold one) is what unregistering wants.
    if (err == ENOENT || err == ENOTDIR) return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace platform::services
