/*
 * Every reading goes through one process-wide Source that can be swapped at run time. A reading
 * takes shared ownership of the current source, runs its hook if there is one, then hands its root
 * to the matching reader. The mutex guards only the slot, so the hook runs unlocked and may itself
 * call setSource(); the reading under way keeps the source it took.
 */
#include "platform/services/HostStatisticsSource.h"

#include <mutex>

namespace platform::hostStatistics {

namespace {

std::mutex sourceMutex;

std::shared_ptr<const Source>& sourceSlot() {
    static std::shared_ptr<const Source> source = std::make_shared<const Source>();
    return source;
}

// Takes the source once per reading and lets its fixture writer go first.
std::shared_ptr<const Source> sourceFor(Reading reading) {
    auto source = currentSource();
    if (source->beforeReading) source->beforeReading(reading);
    return source;
}

}  // namespace

void setSource(std::shared_ptr<const Source> source) {
    // Null brings back the default source, so the slot is never empty and sourceFor() can
    // dereference it unchecked.
    if (!source) source = std::make_shared<const Source>();
    std::lock_guard lock(sourceMutex);
    sourceSlot() = std::move(source);
}

std::shared_ptr<const Source> currentSource() {
    std::lock_guard lock(sourceMutex);
    return sourceSlot();
}

std::optional<CpuTicks> cpuTicks() { return readCpuTicks(sourceFor(Reading::Cpu)->root); }

std::optional<MemoryFigures> memory() { return readMemory(sourceFor(Reading::Memory)->root); }

std::optional<double> batteryPercent() { return readBatteryPercent(sourceFor(Reading::Battery)->root); }

std::optional<NetworkBytes> networkBytes() { return readNetworkBytes(sourceFor(Reading::Network)->root); }

std::optional<VolumeCapacity> startupVolume() {
    auto source = sourceFor(Reading::Volume);
    if (source->fixedVolume) return source->fixedVolume;
    return readVolumeCapacity(source->root);
}

}  // namespace platform::hostStatistics
