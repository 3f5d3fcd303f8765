/*
 * Builds a small imitation of a host's proc and sys folders from a set of figures and makes it the
 * source of the host statistics. The constant figures (memory, battery) are written once, while
 * the processor and network files hold running totals that the source's `beforeReading` hook moves
 * on just before they are read. The disk figure is handed over as a ready capacity instead of a
 * file. The hook shares ownership of the fixture, which keeps the temporary folder and the totals
 * alive between readings.
 */
#include "platform/services/FixedHostFigures.h"

#include "platform/api/SystemLog.h"
#include "platform/api/Time.h"
#include "platform/services/HostStatisticsSource.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace platform {

namespace {

using hostStatistics::Reading;

// Ticks that pass between two processor readings, split between busy and idle by the figure.
constexpr quint64 kTicksPerReading = 100000;
// Decimal, so that a memory figure with up to four decimals is a whole number of kilobytes: a binary
// size would shift a figure such as 0.5 % to 0.4999995 %, which a whole-number display rounds down.
constexpr quint64 kMemoryKilobytes = 16'000'000;
// With this size a disk figure of 42.5 leaves 575,000,000,000 bytes available.
constexpr quint64 kVolumeBytes = 1000ull * 1000 * 1000 * 1000;
// A battery figure of 73 writes 73,000,000 to energy_now, which the reader divides by this value
// to get 73 again.
constexpr quint64 kBatteryFullMicrowattHours = 100000000;

// The comparison also turns NaN into 0, so `llround` never receives it and a negative value cannot
// wrap round to a huge unsigned one.
quint64 nonNegativeRound(double value) { return value > 0 ? static_cast<quint64>(std::llround(value)) : 0; }

// Figures outside 0 to 100 are pulled to the nearer end, which keeps the busy ticks within
// kTicksPerReading and the subtraction in `beforeReading` from wrapping.
double percentShare(double percent) { return std::clamp(percent, 0.0, 100.0) / 100.0; }

// Rewrites a small file in place; the reader comes after on the same thread. The file is cut to its new
// length instead of being emptied first, which some file systems answer with a flush on close.
bool writeFile(const QByteArray& path, const QByteArray& content) {
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    qsizetype written = 0;
    while (written < content.size()) {
        // Each pass continues at the offset reached so far, so a short write is completed by the
        // next one.
        ssize_t n = ::pwrite(fd, content.constData() + written, static_cast<size_t>(content.size() - written),
                             static_cast<off_t>(written));
        if (n <= 0) break;
        written += n;
    }
    // The file is cut only once the whole content is in place; otherwise the tail of a longer old
    // content would follow the new one.
    const bool complete = written == content.size() && ::ftruncate(fd, static_cast<off_t>(written)) == 0;
    ::close(fd);
    return complete;
}

QByteArray number(quint64 value) { return QByteArray::number(value); }

// The fixture files of one set of figures, below a temporary root that lives as long as the fixture.
class FigureFixture {
public:
    explicit FigureFixture(const HostFigures& figures) : figures(figures) {}

    bool create() {
        if (!folder.isValid()) return false;
        const QString root = folder.path();
        const QString net = root + "/sys/class/net";
        // The reader counts an interface only when it has a `device` entry, so eth0 gets that
        // folder and lo does not.
        for (const QString& folderPath :
             {root + "/proc", root + "/sys/class/power_supply", net + "/eth0/device",
              net + "/eth0/statistics", net + "/lo/statistics"}) {
            if (!QDir().mkpath(folderPath)) return false;
        }
        statPath = QFile::encodeName(root + "/proc/stat");
        receivedPath = QFile::encodeName(net + "/eth0/statistics/rx_bytes");
        sentPath = QFile::encodeName(net + "/eth0/statistics/tx_bytes");

        // For a memory figure of 37.5 this is 16,000,000 × 0.625 = 10,000,000 kB.
        const quint64 available = nonNegativeRound(kMemoryKilobytes * (1.0 - percentShare(figures.ram)));
        bool written = writeFile(QFile::encodeName(root + "/proc/meminfo"),
                                 "MemTotal:       " + number(kMemoryKilobytes) +
                                     " kB\nMemFree:        " + number(available) +
                                     " kB\nMemAvailable:   " + number(available) + " kB\n");
        // Loopback carries traffic that must not count.
        written = written && writeFile(QFile::encodeName(net + "/lo/statistics/rx_bytes"), "123456789\n") &&
                  writeFile(QFile::encodeName(net + "/lo/statistics/tx_bytes"), "123456789\n");
        if (figures.battery) {
            const QString battery = root + "/sys/class/power_supply/BAT0";
            // There is no `capacity` file, so the reader falls through to energy_now and
            // energy_full and keeps the decimals that its whole-number capacity would lose.
            written =
                written && QDir().mkpath(battery) &&
                writeFile(QFile::encodeName(battery + "/type"), "Battery\n") &&
                writeFile(QFile::encodeName(battery + "/present"), "1\n") &&
                writeFile(QFile::encodeName(battery + "/energy_full"),
                          number(kBatteryFullMicrowattHours) + "\n") &&
                writeFile(
                    QFile::encodeName(battery + "/energy_now"),
                    number(nonNegativeRound(*figures.battery / 100.0 * kBatteryFullMicrowattHours)) + "\n");
        }
        // Writes both sets of counters at zero, so that the files exist before the first reading.
        return written && writeCpu() && writeNetwork(0);
    }

    QString root() const { return folder.path(); }

    // A capacity is asked of the file system through statvfs, which fixture files cannot imitate.
    VolumeCapacity volume() const {
        return VolumeCapacity{kVolumeBytes, nonNegativeRound(kVolumeBytes * (1.0 - figures.disk / 100.0))};
    }

    void beforeReading(Reading reading) {
        // Covers the totals, the clock start and the file writes together, so that overlapping
        // calls cannot lose an advance or mix their output.
        std::lock_guard lock(mutex);
        if (reading == Reading::Cpu) {
            // The share does not depend on the time between readings. At 25 % the totals go from
            // 25,000 busy and 75,000 idle to 50,000 and 150,000, and the difference is again a
            // quarter busy.
            const quint64 busy = nonNegativeRound(kTicksPerReading * percentShare(figures.cpu));
            busyTicks += busy;
            idleTicks += kTicksPerReading - busy;
            writeCpu();
        } else if (reading == Reading::Network) {
            const double now = clock::monotonic();
            // Time counts from the first network reading, which therefore finds zero bytes.
            if (!clockStart) clockStart = now;
            writeNetwork(now - *clockStart);
        }
    }

private:
    bool writeCpu() {
        const QByteArray line = "cpu  " + number(busyTicks) + " 0 0 " + number(idleTicks) + " 0 0 0 0 0 0\n";
        // Busy ticks go in the first field (user) and idle ticks in the fourth. `mid(5)` drops
        // "cpu" and its two blanks, so the single core repeats the aggregate figures.
        return writeFile(statPath, line + "cpu0 " + line.mid(5));
    }

    // Each total is worked out from the whole elapsed time, not added up, so rounding errors do
    // not build up: 2.5 MB/s gives 5,000,000 bytes after two seconds.
    bool writeNetwork(double elapsed) {
        return writeFile(receivedPath, number(nonNegativeRound(figures.netDown * 1e6 * elapsed)) + "\n") &&
               writeFile(sentPath, number(nonNegativeRound(figures.netUp * 1e6 * elapsed)) + "\n");
    }

    const HostFigures figures;
    // Each fixture gets a folder name of its own, and the folder is deleted together with the
    // fixture.
    QTemporaryDir folder{QDir::tempPath() + "/brisel-host-XXXXXX"};
    QByteArray statPath, receivedPath, sentPath;
    std::mutex mutex;
    quint64 busyTicks = 0;
    quint64 idleTicks = 0;
    std::optional<double> clockStart;
};

}  // namespace

void useFixedHostFigures(const HostFigures& figures) {
    auto fixture = std::make_shared<FigureFixture>(figures);
    if (!fixture->create()) {
        systemLog("Brisel: could not write the fixture files of the fixed host figures");
    }
    auto source = std::make_shared<hostStatistics::Source>();
    source->root = QFile::encodeName(fixture->root()).toStdString();
    source->fixedVolume = fixture->volume();
    // Capturing the shared pointer is what keeps the fixture; without it the folder would be
    // removed when this function returns.
    source->beforeReading = [fixture](Reading reading) { fixture->beforeReading(reading); };
    hostStatistics::setSource(std::move(source));
}

void useHostStatisticsRoot(const QString& root) {
    auto source = std::make_shared<hostStatistics::Source>();
    // The path readers strip trailing slashes, so "/" leads to "/proc/stat" and not "//proc/stat".
    source->root = QFile::encodeName(root.isEmpty() ? QStringLiteral("/") : root).toStdString();
    hostStatistics::setSource(std::move(source));
}

}  // namespace platform
