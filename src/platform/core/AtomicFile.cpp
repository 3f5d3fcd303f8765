/*
 * Replaces a file through a chain of POSIX calls in which each step must succeed before the next.
 * The rename is the turning point: a failure before it removes any temporary file and reports
 * errno as text, while trouble syncing the folder after it no longer changes the result.
 */
#include "platform/api/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString describe(const QString& what, int err) {
    return what + QStringLiteral(": ") + QString::fromStdString(std::generic_category().message(err));
}

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

// One write may take only part of the data: if 4 of 10 bytes go out, the pointer moves by 4 and 6
// are left. Empty contents succeed without a call.
bool writeAll(int fd, const QByteArray& contents) {
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& contents, QString* error) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        // mkpath gives no reason; asking the folder itself does.
        const QByteArray native = QFile::encodeName(folder);
        struct stat info {};
        // If stat succeeds, something already stands at that path, which is reported as ENOTDIR;
        // otherwise stat's own errno gives the reason.
        const int err = ::stat(native.constData(), &info) == 0 ? ENOTDIR : errno;
        return fail(error, describe(QStringLiteral("cannot create the folder %1").arg(folder), err));
    }

    // mkostemp creates the file exclusively (never through a link) with a random name, mode 0600.
    QByteArray temporaryName = QFile::encodeName(folder + QStringLiteral("/.") + target.fileName()) +
                               QByteArrayLiteral(".tmp-XXXXXX");
    // The X's are replaced in place, so from here temporaryName holds the real name that rename
    // and unlink need.
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, describe(QStringLiteral("cannot write in %1").arg(folder), errno));
    const QString temporary = QFile::decodeName(temporaryName);
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());

    auto abandon = [&](const QString& what) {
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(error, describe(what, err));
    };
    if (!writeAll(fd, contents)) return abandon(QStringLiteral("cannot write %1").arg(temporary));
    // Flushed before the rename, or a crash could leave the target's name on incomplete data.
    if (::fsync(fd) != 0) return abandon(QStringLiteral("cannot flush %1").arg(temporary));
    // Handled apart from abandon(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporaryName.constData());
        return fail(error, describe(QStringLiteral("cannot close %1").arg(temporary), err));
    }
    if (::rename(temporaryName.constData(), targetName.constData()) != 0) {
        const int err = errno;
        ::unlink(temporaryName.constData());
        return fail(error, describe(QStringLiteral("cannot replace %1").arg(path), err));
    }
    // The rename is durable only once the folder's entry is on disk too.
    const QByteArray folderName = QFile::encodeName(folder);
    const int folderFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace platform
