/*
 * Checks both outlets of systemLog: the line written to standard error and the sink that
 * LogCapture installs. Standard error belongs to the process, so a helper points its descriptor at
 * a temporary file while the messages are written. The written line gets a prefix and loses its
 * inner line breaks, while the sink gets the raw text.
 */
#include "platform/api/SystemLog.h"

#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using testSupport::LogCapture;

namespace {

// What `write` sends to standard error, read back from a file that stands in for it meanwhile.
QByteArray standardErrorOf(const std::function<void()>& write) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + "/stderr");
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Keeps the real standard error open under another descriptor, since the first dup2 replaces
    // it.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    write();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    QFile in(QString::fromLocal8Bit(path));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

TEST(SystemLogTest, WritesOneLineWithTheProcessToStandardError) {
    const QByteArray written = standardErrorOf([] {
        platform::systemLog(QStringLiteral("Brisel: toggle failed: 100% %s %n done"));
        platform::systemLog(QStringLiteral("two\nlines"));
    });
    const QByteArray prefix = "brisel[" + QByteArray::number(::getpid()) + "]: ";
    EXPECT_EQ(written, prefix + "Brisel: toggle failed: 100% %s %n done\n" + prefix + "two lines\n");
}

TEST(SystemLogTest, TheSinkSeesEveryMessageUnchangedUntilRemoved) {
    QStringList seen;
    {
        LogCapture log;
        standardErrorOf([] {
            platform::systemLog(QStringLiteral("Grüße %@ %d"));
            platform::systemLog(QStringLiteral("a\nb"));
        });
        // Copied out because the capture, and the sink with it, ends with this block.
        seen = log.lines();
    }
    EXPECT_EQ(seen, QStringList({"Grüße %@ %d", "a\nb"}));
    standardErrorOf([] { platform::systemLog(QStringLiteral("after")); });  // no sink: nothing breaks
}
