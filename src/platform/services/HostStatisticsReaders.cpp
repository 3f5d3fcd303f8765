// The readers of one root folder.

#include "platform/api/HostStatistics.h"

#include "platform/services/HostStatisticsFiles.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform::hostStatistics {

namespace {

using files::Folder;
using files::Match;
using files::Path;

// The aggregate line comes first; 256 bytes hold it even with 20-digit counters.
constexpr std::size_t kStatLineBytes = 256;
// Long enough for the whole of meminfo, whose first lines are the ones read.
constexpr std::size_t kMeminfoBytes = 4096;

// The value in kB of the line "<key> <value> kB" of meminfo, or nothing.
std::optional<quint64> meminfoKilobytes(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(at, lineEnd - at);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
            const char* cursor = line.data() + key.size() + 1;
            return files::parseUnsigned(&cursor, line.data() + line.size());
        }
        at = lineEnd + 1;
    }
    return std::nullopt;
}

// The charge of one power supply, when it is a present battery of the machine and tells its charge.
std::optional<double> batteryCharge(int folderFd, std::string_view name) {
    auto file = [&](std::string_view leaf) {
        Path path(name);
        path.append("/").append(leaf);
        return path;
    };
    Path type = file("type");
    if (!type.ok() || files::readWordMatches(folderFd, type.c_str(), "Battery") != Match::Equal) {
        return std::nullopt;
    }
    // A peripheral's battery (a mouse, a keyboard) has the scope "Device".
    if (files::readWordMatches(folderFd, file("scope").c_str(), "Device") == Match::Equal)
        return std::nullopt;
    // An empty battery bay says "present" 0; supplies without the file are present.
    if (files::readWordMatches(folderFd, file("present").c_str(), "0") == Match::Equal) return std::nullopt;

    if (auto capacity = files::readUnsigned(folderFd, file("capacity").c_str())) {
        return static_cast<double>(*capacity);
    }
    for (auto [now, full] :
         {std::pair{"energy_now", "energy_full"}, std::pair{"charge_now", "charge_full"}}) {
        auto current = files::readUnsigned(folderFd, file(now).c_str());
        auto maximum = files::readUnsigned(folderFd, file(full).c_str());
        if (current && maximum && *maximum > 0) {
            return static_cast<double>(*current) * 100.0 / static_cast<double>(*maximum);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<CpuTicks> readCpuTicks(std::string_view root) {
    Path path = files::underRoot(root, "/proc/stat");
    if (!path.ok()) return std::nullopt;
    char buffer[kStatLineBytes];
    ssize_t size = files::readSmallFile(AT_FDCWD, path.c_str(), buffer, sizeof buffer);
    if (size < 4 || std::strncmp(buffer, "cpu", 3) != 0 || (buffer[3] != ' ' && buffer[3] != '\t')) {
        return std::nullopt;
    }
    const char* cursor = buffer + 3;
    const char* end = buffer + size;
    std::size_t lineLength = std::string_view(buffer, static_cast<std::size_t>(size)).find('\n');
    if (lineLength != std::string_view::npos) end = buffer + lineLength;

    // user nice system idle iowait irq softirq steal; older kernels list fewer, and the four first are
    // always there.
    quint64 fields[8] = {};
    int count = 0;
    while (count < 8) {
        auto value = files::parseUnsigned(&cursor, end);
        if (!value) break;
        fields[count++] = *value;
    }
    if (count < 4) return std::nullopt;
    return CpuTicks{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}

std::optional<MemoryFigures> readMemory(std::string_view root) {
    Path path = files::underRoot(root, "/proc/meminfo");
    if (!path.ok()) return std::nullopt;
    char buffer[kMeminfoBytes];
    ssize_t size = files::readSmallFile(AT_FDCWD, path.c_str(), buffer, sizeof buffer);
    if (size <= 0) return std::nullopt;
    std::string_view text(buffer, static_cast<std::size_t>(size));
    auto total = meminfoKilobytes(text, "MemTotal");
    auto available = meminfoKilobytes(text, "MemAvailable");
    if (!total || !available) return std::nullopt;
    return MemoryFigures{*total * 1024, *available * 1024};
}

std::optional<double> readBatteryPercent(std::string_view root) {
    Path path = files::underRoot(root, "/sys/class/power_supply");
    if (!path.ok()) return std::nullopt;
    Folder folder(path.c_str());
    std::optional<double> charge;
    char chosenName[NAME_MAX + 1] = {};
    folder.forEachEntry([&](const char* name) {
        if (charge && std::strcmp(name, chosenName) >= 0) return;
        if (auto found = batteryCharge(folder.descriptor(), name)) {
            charge = found;
            const std::size_t length = strnlen(name, NAME_MAX);
            std::memcpy(chosenName, name, length);
            chosenName[length] = '\0';
        }
    });
    return charge;
}

std::optional<NetworkBytes> readNetworkBytes(std::string_view root) {
    Path path = files::underRoot(root, "/sys/class/net");
    if (!path.ok()) return std::nullopt;
    Folder folder(path.c_str());
    NetworkBytes sum;
    bool complete = true;
    bool listed = folder.forEachEntry([&](const char* name) {
        // Physical interfaces are backed by a device; loopback, bridges, tunnels and virtual pairs are
        // not.
        Path device(name);
        device.append("/device");
        struct stat info;
        if (!device.ok() || ::fstatat(folder.descriptor(), device.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return;
        }
        Path received(name), sent(name);
        received.append("/statistics/rx_bytes");
        sent.append("/statistics/tx_bytes");
        auto rx = files::readUnsigned(folder.descriptor(), received.c_str());
        auto tx = files::readUnsigned(folder.descriptor(), sent.c_str());
        if (!rx || !tx) {
            complete = false;
            return;
        }
        sum.received += *rx;
        sum.sent += *tx;
    });
    if (!listed || !complete) return std::nullopt;
    return sum;
}

std::optional<VolumeCapacity> readVolumeCapacity(std::string_view volumePath) {
    Path path(volumePath.empty() ? std::string_view("/") : volumePath);
    if (!path.ok()) return std::nullopt;
    struct statvfs info;
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    const quint64 unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    return VolumeCapacity{static_cast<quint64>(info.f_blocks) * unit,
                          static_cast<quint64>(info.f_bavail) * unit};
}

}  // namespace platform::hostStatistics
