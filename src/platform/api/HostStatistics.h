#pragma once
// The host's own figures, read from Linux's sources below a root folder: processor ticks from
// proc/stat, memory from proc/meminfo, the battery from sys/class/power_supply, network byte counters
// from sys/class/net and the capacity of a volume from statvfs. The root is "/" for the machine itself
// and a folder of fixture files in tests. Every read is synchronous, opens only a few small files and
// allocates nothing on the machine's root.

#include <QtGlobal>

#include <optional>
#include <string_view>

namespace platform {

// Cumulative time of all processors together, in clock ticks since boot, from the aggregate "cpu"
// line. Guest time is part of user time there and is not listed apart.
struct CpuTicks {
    quint64 user = 0;
    quint64 nice = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 iowait = 0;
    quint64 irq = 0;
    quint64 softirq = 0;
    quint64 steal = 0;
};

struct MemoryFigures {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;  // what can be given to programs without swapping
};

struct VolumeCapacity {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;  // free space that an unprivileged user may still fill
};

// Byte counters summed over the physical network interfaces (those backed by a device).
struct NetworkBytes {
    quint64 received = 0;
    quint64 sent = 0;
};

namespace hostStatistics {

// Readers of one root folder. A root of "/" (or "") is the machine itself.
std::optional<CpuTicks> readCpuTicks(std::string_view root);
std::optional<MemoryFigures> readMemory(std::string_view root);
// Charge in percent of the first present battery that powers the machine (not a peripheral's), in the
// order of the supplies' names; absent when there is none.
std::optional<double> readBatteryPercent(std::string_view root);
// Absent when the interface listing fails or a listed physical interface cannot be read, so that a
// caller can tell a failed reading from interfaces that really carry no traffic.
std::optional<NetworkBytes> readNetworkBytes(std::string_view root);
// The volume that holds `path`.
std::optional<VolumeCapacity> readVolumeCapacity(std::string_view path);

// The same figures of the host that the program samples: the machine itself unless the platform has
// pointed the readers at another root (a desktop with fixed figures).
std::optional<CpuTicks> cpuTicks();
std::optional<MemoryFigures> memory();
std::optional<double> batteryPercent();
std::optional<NetworkBytes> networkBytes();
// The startup volume: the one that holds the root's "/".
std::optional<VolumeCapacity> startupVolume();

}  // namespace hostStatistics
}  // namespace platform
