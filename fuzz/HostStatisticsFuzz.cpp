// The host statistics readers over files with any content: the input's parts, separated by a form feed,
// become proc/stat, proc/meminfo, a battery's type, capacity, energy and charge files, and an
// interface's counters.

#include "platform/api/HostStatistics.h"
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Runs the host readers over a small imitation of the proc and sys trees instead of the machine's
// own. The tree's folders are made once per process, and each input overwrites the files before
// the readers are given the temporary root. A path's position here decides which part of the input
// fills it, so inserting or reordering entries changes what existing inputs mean.
const char* const kFiles[] = {
    "proc/stat",
    "proc/meminfo",
    "sys/class/power_supply/BAT0/type",
    "sys/class/power_supply/BAT0/present",
    "sys/class/power_supply/BAT0/capacity",
    "sys/class/power_supply/BAT0/energy_now",
    "sys/class/power_supply/BAT0/energy_full",
    "sys/class/power_supply/BAT0/charge_now",
    "sys/class/power_supply/BAT0/charge_full",
    "sys/class/net/eth0/statistics/rx_bytes",
    "sys/class/net/eth0/statistics/tx_bytes",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir root;
    // Runs on the first input alone; if a folder can't be made, the stored false makes later
    // inputs return early too.
    static const bool made = [] {
        for (const char* folder : {"proc", "sys/class/power_supply/BAT0", "sys/class/net/eth0/statistics",
                                   "sys/class/net/eth0/device"}) {
            if (!QDir().mkpath(root.path() + u'/' + QLatin1String(folder))) return false;
        }
        return true;
    }();
    if (!made) return 0;
    const int count = static_cast<int>(std::size(kFiles));
    // Missing parts give empty files, not absent ones: an input with one form feed fills stat and
    // meminfo and leaves the other nine empty.
    const QList<QByteArray> parts = fuzz::lines(data, size, count, '\f');
    for (int i = 0; i < count; ++i) {
        // Destroyed at the end of each turn, which closes the file and flushes it before the
        // readers open it.
        QFile file(root.path() + u'/' + QLatin1String(kFiles[i]));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(parts[i]);
    }
    const std::string rootPath = QFile::encodeName(root.path()).toStdString();
    namespace host = platform::hostStatistics;
    (void)host::readCpuTicks(rootPath);
    if (auto memory = host::readMemory(rootPath)) (void)memory;
    // Rules out NaN and infinity, but sets no range for the percentage.
    if (auto battery = host::readBatteryPercent(rootPath))
        fuzz::require(std::isfinite(*battery), "a finite charge");
    (void)host::readNetworkBytes(rootPath);
    return 0;
}
