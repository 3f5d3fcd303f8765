#include "platform/services/XdgLoginItem.h"

#include "platform/api/Paths.h"
#include "platform/api/AtomicFile.h"
#include "platform/services/DesktopEntry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace platform::services {

namespace {

// Whether the entry's own group sets Hidden=true: the user has switched the entry off.
bool isHidden(const QByteArray& contents) {
    bool inMainGroup = false;
    for (QByteArray line : contents.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || !line.startsWith("Hidden")) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "Hidden") continue;
        return line.mid(equals + 1).trimmed() == "true";
    }
    return false;
}

}  // namespace

XdgLoginItem::XdgLoginItem(QString autostartFolder, QString programPath)
    : folder_(std::move(autostartFolder)), program_(std::move(programPath)) {}

QString XdgLoginItem::folder() const {
    return folder_ ? *folder_ : paths::configHome() + QStringLiteral("/autostart");
}

QString XdgLoginItem::program() const {
    if (program_) return *program_;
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
    if (program().isEmpty()) return LoginItemStatus::NotFound;
    QFile entry(entryPath());
    if (!QFileInfo(entry).isFile()) return LoginItemStatus::NotRegistered;
    // An entry that cannot be read still starts nothing we could tell apart; it counts as present.
    if (entry.open(QIODevice::ReadOnly) && isHidden(entry.readAll())) return LoginItemStatus::NotRegistered;
    return LoginItemStatus::Enabled;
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
