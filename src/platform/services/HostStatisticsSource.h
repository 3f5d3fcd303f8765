#pragma once
// Which host the program samples: a root folder (the machine's "/" unless changed) and, for a desktop
// with fixed figures, a writer that brings the fixture files up to date before each reading and the
// capacity that stands for the startup volume (statvfs has no file to stand in for it).

#include "platform/api/HostStatistics.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::hostStatistics {

enum class Reading { Cpu, Memory, Battery, Network, Volume };

struct Source {
    std::string root = "/";
    std::function<void(Reading)> beforeReading;
    std::optional<VolumeCapacity> fixedVolume;
};

void setSource(std::shared_ptr<const Source> source);
std::shared_ptr<const Source> currentSource();

}  // namespace platform::hostStatistics
