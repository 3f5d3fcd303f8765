#pragma once
// Points the host statistics readers at another host: a root folder of the same files as the machine's
// proc/ and sys/, or fixed figures. Fixed figures are realised as fixture files below a temporary root
// whose changes from one reading to the next give exactly those figures, so the sampler works
// unchanged: the processor ticks advance by the same share at every reading, the network counters grow
// at the given rates on the platform's monotonic clock.

#include <QString>

#include <optional>

namespace platform {

// Percent figures (processor, memory, disk, battery) and network rates in megabytes of 10^6 bytes per
// second. An absent battery means the host has none.
struct HostFigures {
    double cpu, ram, disk;
    std::optional<double> battery;
    double netDown, netUp;
};

// Replaces whatever host was sampled before. Main thread.
void useFixedHostFigures(const HostFigures& figures);

// Reads the host below `root` ("/" for the machine itself), without fixed figures.
void useHostStatisticsRoot(const QString& root);

}  // namespace platform
