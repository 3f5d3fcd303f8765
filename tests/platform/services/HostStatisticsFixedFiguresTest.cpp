// Fixed host figures: fixture files whose changes between readings give exactly the figures.

#include "platform/services/FixedHostFigures.h"

#include "platform/api/HostStatistics.h"
#include "platform/core/VirtualTime.h"
#include "platform/services/HostStatisticsSource.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace platform;
using namespace platform::hostStatistics;

// Sets known host figures and checks that the platform readers give them back. useFixedHostFigures
// replaces the source behind cpuTicks, memory, startupVolume, batteryPercent and networkBytes, and
// the tests read through those calls. Processor load and traffic only exist as a change between
// two readings, so busyShare takes a pair of tick counts and counts iowait as idle. The chosen
// source outlives a test, so the fixture's destructor sets the root back to "/".
double busyShare(const CpuTicks& was, const CpuTicks& now) {
    const double busy = double(now.user - was.user + now.nice - was.nice + now.system - was.system);
    const double idle = double(now.idle - was.idle + now.iowait - was.iowait);
    return busy / (busy + idle) * 100.0;
}

class FixedHostFiguresTest : public ::testing::Test {
protected:
    ~FixedHostFiguresTest() override { useHostStatisticsRoot("/"); }
    VirtualTime& time = VirtualTime::install();
};

TEST_F(FixedHostFiguresTest, EveryReadingGivesTheFigures) {
    useFixedHostFigures({33.25, 40.0, 70.0, 55.5, 2.0, 0.5});

    auto first = cpuTicks();
    auto second = cpuTicks();
    auto third = cpuTicks();
    ASSERT_TRUE(first && second && third);
    EXPECT_DOUBLE_EQ(busyShare(*first, *second), 33.25);
    // The ticks have to advance on this reading too: two equal readings would make the share 0/0,
    // which equals nothing.
    EXPECT_DOUBLE_EQ(busyShare(*second, *third), 33.25);

    auto ram = memory();
    ASSERT_TRUE(ram);
    EXPECT_NEAR(100.0 * double(ram->totalBytes - ram->availableBytes) / double(ram->totalBytes), 40.0, 1e-9);

    auto volume = startupVolume();
    ASSERT_TRUE(volume);
    EXPECT_DOUBLE_EQ(100.0 * double(volume->totalBytes - volume->availableBytes) / double(volume->totalBytes),
                     70.0);

    auto battery = batteryPercent();
    ASSERT_TRUE(battery);
    EXPECT_DOUBLE_EQ(*battery, 55.5);

    auto before = networkBytes();
    time.runFor(4.0);
    auto after = networkBytes();
    ASSERT_TRUE(before && after);
    // A figure of 2.0 over 4 seconds gives 8,000,000 bytes, so a megabyte here is 10^6 bytes.
    EXPECT_EQ(after->received - before->received, 8'000'000u);
    EXPECT_EQ(after->sent - before->sent, 2'000'000u);
}

TEST_F(FixedHostFiguresTest, NoBatteryAndNewFiguresReplaceTheOldFixture) {
    useFixedHostFigures({10, 10, 10, 80.0, 0, 0});
    // Copied before the next call, which replaces the source and removes its folder.
    const QString oldRoot = QString::fromStdString(currentSource()->root);
    EXPECT_TRUE(QDir(oldRoot).exists());

    useFixedHostFigures({10, 10, 10, std::nullopt, 0, 0});
    EXPECT_FALSE(QDir(oldRoot).exists());
    EXPECT_EQ(batteryPercent(), std::nullopt);
    auto bytes = networkBytes();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->received, 0u);

    useHostStatisticsRoot("/");
    EXPECT_EQ(currentSource()->root, "/");
}

}  // namespace
