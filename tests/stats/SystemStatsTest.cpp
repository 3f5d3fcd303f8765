// The statistics sampler on fixture roots and fixed figures, in virtual time.

#include "stats/SystemStats.h"

#include "platform/core/VirtualTime.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/services/HostStatisticsSource.h"
#include "support/HostFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace testSupport;

namespace {

using platform::CpuTicks;

// Points the statistics source at a folder of fixture files and replaces the clock, so a test
// decides both what a sample reads and how much time lies between two samples. No real time passes
// and no figure of the real machine enters.
class SystemStatsTest : public ::testing::Test {
protected:
    // The clock is installed by the first member, ahead of startTime, which is initialised from
    // it. Members are initialised in the order they are declared, so moving startTime above time
    // would read the clock before the installation.
    SystemStatsTest() : time(platform::VirtualTime::install()) {
        fixture.setCpu({});
        // 250 of 1000 available means 750 in use, which is the 75 percent several tests expect.
        fixture.setMemory(1000, 250);
        fixture.setInterface("eth0", 0, 0);
        platform::useHostStatisticsRoot(fixture.root());
    }
    // The root is set outside this object and outlives it, so it is put back before the fixture
    // goes.
    ~SystemStatsTest() override { platform::useHostStatisticsRoot("/"); }

    // Counts the processor readings (one per sample) and when they happen.
    void recordSamples() {
        // The new source takes the place of the one set in the constructor, so it needs the
        // fixture's root again.
        auto source = std::make_shared<platform::hostStatistics::Source>();
        source->root = fixture.root().toStdString();
        source->beforeReading = [this](platform::hostStatistics::Reading reading) {
            // One sample takes several readings. Counting just the processor's gives one entry per
            // sample.
            if (reading == platform::hostStatistics::Reading::Cpu) sampleTimes.push_back(elapsed());
        };
        platform::hostStatistics::setSource(std::move(source));
    }

    double elapsed() const { return platform::clock::monotonic() - startTime; }

    platform::VirtualTime& time;
    double startTime = platform::clock::monotonic();
    HostFixture fixture;
    SystemStats stats;
    std::vector<double> sampleTimes;
};

// Load and rates are differences between two samples, so the first sample cannot give them.
// Measured from zero, these counters would report a load of 50. Memory needs no earlier sample and
// is right at once.
TEST_F(SystemStatsTest, FiguresStartAtZeroAndTheFirstSampleOnlySetsTheBaselines) {
    EXPECT_EQ(stats.cpu(), 0);
    EXPECT_EQ(stats.battery(), std::nullopt);
    fixture.setCpu({.user = 500, .idle = 500});
    fixture.setInterface("eth0", 4'000'000, 2'000'000);
    stats.refresh();
    EXPECT_EQ(stats.cpu(), 0);
    EXPECT_EQ(stats.netDown(), 0);
    EXPECT_EQ(stats.netUp(), 0);
    EXPECT_DOUBLE_EQ(stats.ram(), 75.0);
}

TEST_F(SystemStatsTest, ProcessorLoadIsTheBusyShareOfEachFieldsAdvance) {
    // Equal starting values make each advance easy to read off the second set. Its totals would
    // give 650 busy of 900, about 72, so the expected 50 can only come from the differences.
    fixture.setCpu({100, 100, 100, 100, 100, 100, 100, 100});
    stats.refresh();
    // Busy: user 10, nice 5, system 20, irq 2, softirq 3, steal 10 = 50; idle: idle 30, iowait 20 = 50.
    fixture.setCpu({110, 105, 120, 130, 120, 102, 103, 110});
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.cpu(), 50.0);
}

TEST_F(SystemStatsTest, AProcessorFieldThatGoesBackwardsAddsNothing) {
    fixture.setCpu({.user = 1000, .idle = 1000, .iowait = 1000});
    stats.refresh();
    // The user and idle fields advance by 50 each and iowait drops by 10. The drop counts as 0,
    // giving 50 of 100. Subtracting it would give 50 of 90, about 56.
    fixture.setCpu({.user = 1050, .idle = 1050, .iowait = 990});
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.cpu(), 50.0);
}

TEST_F(SystemStatsTest, NoTicksBetweenTwoSamplesGiveZeroAndAnUnreadableProcessorKeepsTheFigure) {
    fixture.setCpu({.user = 10, .idle = 10});
    stats.refresh();
    fixture.setCpu({.user = 40, .idle = 20});
    stats.refresh();
    // The user field advances by 30 and idle by 10, so 30 of 40.
    EXPECT_DOUBLE_EQ(stats.cpu(), 75.0);

    fixture.write("proc/stat", "garbage\n");
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.cpu(), 75.0);

    // The baseline is still the last good sample.
    fixture.setCpu({.user = 40, .idle = 20});
    // The same counters as in the last good sample, so no tick has passed and the load is 0. Had
    // the garbage left a baseline of zeros, this would give 40 of 60, about 67; had it removed the
    // baseline, the figure would still be 75.
    stats.refresh();
    EXPECT_EQ(stats.cpu(), 0.0);
}

TEST_F(SystemStatsTest, MemoryThatCannotBeReadGivesZero) {
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.ram(), 75.0);
    // The available amount is absent, so usage cannot be computed. Memory falls to zero here,
    // unlike the processor load, which keeps its last figure.
    fixture.write("proc/meminfo", "MemTotal: 1000 kB\n");
    stats.refresh();
    EXPECT_EQ(stats.ram(), 0.0);
}

// The charge is the energy now over the full energy, 30 of 40 million. It is read anew at each
// sample, so a supply that disappears makes the figure empty again instead of leaving the old one.
TEST_F(SystemStatsTest, BatteryFollowsTheSuppliesAtEverySample) {
    stats.refresh();
    EXPECT_EQ(stats.battery(), std::nullopt);

    fixture.setPowerSupply("BAT0",
                           {{"type", "Battery"}, {"energy_now", "30000000"}, {"energy_full", "40000000"}});
    stats.refresh();
    ASSERT_TRUE(stats.battery());
    EXPECT_DOUBLE_EQ(*stats.battery(), 75.0);

    fixture.removePowerSupply("BAT0");
    stats.refresh();
    EXPECT_EQ(stats.battery(), std::nullopt);
}

// Rates are in millions of bytes per second, summed over the interfaces except lo. Down: 2,000,000
// and 1,000,000 over 2 seconds give 1.5. Up: 100,000 over 2 seconds gives 0.05. Counting lo would
// add 450 to both.
TEST_F(SystemStatsTest, NetworkRatesCoverTheTimeSinceTheLastSample) {
    fixture.setInterface("eth0", 1'000'000, 500'000);
    fixture.setInterface("wlan0", 0, 0);
    fixture.setInterface("lo", 0, 0, false);
    stats.refresh();

    time.runFor(2.0);
    fixture.setInterface("eth0", 3'000'000, 600'000);
    fixture.setInterface("wlan0", 1'000'000, 0);
    fixture.setInterface("lo", 900'000'000, 900'000'000, false);
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.netDown(), 1.5);
    EXPECT_DOUBLE_EQ(stats.netUp(), 0.05);
}

// The two directions are judged separately: down falls and reports 0, while up gains 2,000,000 in
// the same second and reports 2. The lower value still becomes the baseline, so the next second
// measures 3 less 2 million.
TEST_F(SystemStatsTest, ACounterThatDropsReportsZeroOnceAndThenMeasuresFromTheLowerBaseline) {
    fixture.setInterface("eth0", 10'000'000, 10'000'000);
    stats.refresh();
    time.runFor(1.0);
    fixture.setInterface("eth0", 2'000'000, 12'000'000);
    stats.refresh();
    EXPECT_EQ(stats.netDown(), 0.0);
    EXPECT_DOUBLE_EQ(stats.netUp(), 2.0);

    time.runFor(1.0);
    fixture.setInterface("eth0", 3'000'000, 12'000'000);
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.netDown(), 1.0);
    EXPECT_EQ(stats.netUp(), 0.0);
}

// With no time between two samples there is nothing to divide by, so the rate of 1.0 stays. The
// baseline does move to 5,000,000, which the last sample proves: against the older 1,000,000 it
// would report 4.0 and not 0.
TEST_F(SystemStatsTest, ASampleAtTheSameInstantKeepsTheRatesAndReplacesTheBaseline) {
    fixture.setInterface("eth0", 0, 0);
    stats.refresh();
    time.runFor(1.0);
    fixture.setInterface("eth0", 1'000'000, 0);
    stats.refresh();
    fixture.setInterface("eth0", 5'000'000, 0);
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.netDown(), 1.0);
    time.runFor(1.0);
    stats.refresh();
    EXPECT_EQ(stats.netDown(), 0.0);
}

TEST_F(SystemStatsTest, AFailedInterfaceListingKeepsTheRatesAndTheBaseline) {
    // Beyond the range of 32 bits, so a counter cut to that width would be noticed.
    fixture.setInterface("eth0", 50'000'000'000, 0);
    stats.refresh();
    time.runFor(1.0);
    fixture.setInterface("eth0", 51'000'000'000, 0);
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.netDown(), 1000.0);

    // The listing as a whole fails here, which differs from a listing that finds no traffic: the
    // rate must stay at 1000 and not drop to 0.
    fixture.removeInterfaceFolder();
    time.runFor(1.0);
    stats.refresh();
    EXPECT_DOUBLE_EQ(stats.netDown(), 1000.0);

    // Measured from the last good sample over both seconds, not from zero.
    time.runFor(1.0);
    fixture.setInterface("eth0", 51'004'000'000, 0);
    stats.refresh();
    // 4,000,000 bytes since the last good sample, spread over 2 seconds.
    EXPECT_DOUBLE_EQ(stats.netDown(), 2.0);
}

// The half second sample soon follows the first, which sets the baselines, so load and rates do
// not have to wait for a full interval. The timer counts from the start and not from that extra
// sample, hence 2.0 and not 2.5.
TEST_F(SystemStatsTest, StartSamplesAtOnceHalfASecondLaterAndThenAtEveryInterval) {
    recordSamples();
    stats.start();
    // No virtual time has run yet, so the first sample is taken inside start itself.
    EXPECT_EQ(sampleTimes, (std::vector<double>{0.0}));
    time.runFor(6.5);
    EXPECT_EQ(sampleTimes, (std::vector<double>{0.0, 0.5, 2.0, 4.0, 6.0}));
    EXPECT_TRUE(stats.isSampling());
}

// The second start, at 1.0, brings its own samples at 1.0 and 1.5 and then one every 3 seconds, at
// 4.0 and 7.0. The run ends at 8.5. A first timer still alive would show up as an entry at 2.0.
TEST_F(SystemStatsTest, ASecondStartLeavesOneTimerWithTheNewInterval) {
    recordSamples();
    stats.start();
    time.runFor(1.0);
    stats.start(3.0);
    time.runFor(7.5);
    EXPECT_EQ(sampleTimes, (std::vector<double>{0.0, 0.5, 1.0, 1.5, 4.0, 7.0}));
}

// The extra sample does not belong to the timer, so stop leaves it pending. Later entries would
// mean that the timer went on.
TEST_F(SystemStatsTest, StopEndsTheTimerButTheSampleHalfASecondAfterStartStillRuns) {
    recordSamples();
    stats.start();
    stats.stop();
    EXPECT_FALSE(stats.isSampling());
    time.runFor(10.0);
    EXPECT_EQ(sampleTimes, (std::vector<double>{0.0, 0.5}));
    // Stopping a sampler that is already stopped is allowed.
    stats.stop();
}

TEST_F(SystemStatsTest, StopKeepsFiguresAndBaselinesForTheNextStart) {
    fixture.setCpu({.user = 10, .idle = 10});
    fixture.setInterface("eth0", 0, 0);
    // Takes 10 and 10 as the baseline. The sample at 0.5 then sees 10 more busy and 30 more idle
    // ticks, which makes 25, and stop comes before the timer's first turn at 2.0.
    stats.start();
    fixture.setCpu({.user = 20, .idle = 40});
    time.runFor(1.0);
    stats.stop();
    EXPECT_DOUBLE_EQ(stats.cpu(), 25.0);

    fixture.setCpu({.user = 80, .idle = 60});
    fixture.setInterface("eth0", 20'500'000, 0);
    time.runFor(20.0);
    // Twenty seconds pass without a sample, so the new counters have not been seen yet.
    EXPECT_DOUBLE_EQ(stats.cpu(), 25.0);

    // The sample when sampling starts again measures over the whole pause.
    stats.start();
    // The baselines date from the sample at 0.5. Since then 60 busy and 20 idle ticks give 75, and
    // 20,500,000 bytes over the 20.5 seconds up to 21.0 give a rate of 1.0.
    EXPECT_DOUBLE_EQ(stats.cpu(), 75.0);
    EXPECT_DOUBLE_EQ(stats.netDown(), 1.0);
    stats.stop();
}

TEST_F(SystemStatsTest, EverySampleAnnouncesItsAssignments) {
    int announcements = 0;
    QObject::connect(&stats, &SystemStats::changed, [&] { ++announcements; });
    stats.refresh();
    // Memory, battery (absent) and disk; no processor figure and no rates without a baseline.
    EXPECT_EQ(announcements, 3);
    announcements = 0;
    // Time has to advance here, because a sample at the same instant assigns no rates.
    time.runFor(1.0);
    stats.refresh();
    // The three from before, the processor load and both rates. None of the fixture's values has
    // changed, so an assignment is announced even when the figure stays the same.
    EXPECT_EQ(announcements, 6);
}

TEST_F(SystemStatsTest, AnInstanceThatIsGoneIsNotSampledByItsPendingBlocks) {
    recordSamples();
    {
        // A sampler of its own, since the fixture's lives until the test is over. It is destroyed
        // with its half second sample and its timer still pending, and the 5 seconds below cover
        // the moments when both would have run.
        SystemStats transient;
        transient.start();
    }
    time.runFor(5.0);
    EXPECT_EQ(sampleTimes, (std::vector<double>{0.0}));
}

struct FixedCase {
    const char* name;
    platform::HostFigures figures;
};

// GoogleTest finds this through the argument's namespace and prints the case's name. Without it a
// failure would list the raw bytes of the struct.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class SystemStatsFixedFiguresTest : public ::testing::TestWithParam<FixedCase> {};

// Uses no fixture folder, so it installs the virtual clock itself and puts the root back at its
// end. The load is 0 after the first sample, which just sets the baseline, even when a fixed load
// is given.
TEST_P(SystemStatsFixedFiguresTest, FixedFiguresReachTheSamplerFromTheSecondSampleOn) {
    auto& time = platform::VirtualTime::install();
    const platform::HostFigures& figures = GetParam().figures;
    platform::useFixedHostFigures(figures);
    SystemStats stats;
    stats.start();
    EXPECT_EQ(stats.cpu(), 0.0);
    time.runFor(0.5);
    // The checks fall at 0.5, 2.5 and 4.5 seconds, with a timer sample before the second and the
    // third, so the figures must hold from sample to sample and not just once.
    for (int round = 0; round < 3; ++round) {
        // Exactly: a figure a hair off would round the other way on the tiles.
        EXPECT_EQ(stats.cpu(), figures.cpu);
        EXPECT_EQ(stats.ram(), figures.ram);
        EXPECT_EQ(stats.disk(), figures.disk);
        EXPECT_EQ(stats.battery(), figures.battery);
        // Rates are divided by the time passed and get a small tolerance, unlike the figures
        // above.
        EXPECT_NEAR(stats.netDown(), figures.netDown, 1e-5);
        EXPECT_NEAR(stats.netUp(), figures.netUp, 1e-5);
        time.runFor(2.0);
    }
    stats.stop();
    platform::useHostStatisticsRoot("/");
}

// The fourth value is the battery. Its 0.0 in the idle case is an empty battery and differs from
// the missing one, which has no value at all.
INSTANTIATE_TEST_SUITE_P(Figures, SystemStatsFixedFiguresTest,
                         ::testing::Values(FixedCase{"WithBattery", {23.5, 61.25, 42.5, 87.5, 1.25, 0.25}},
                                           // Halves that once came back a hair low.
                                           FixedCase{"Halves", {14.5, 28.5, 56.5, 57.5, 0, 0}},
                                           FixedCase{"OtherHalves", {57.5, 14.5, 28.5, 56.5, 0, 0}},
                                           FixedCase{"WithoutBattery", {100, 0, 0, std::nullopt, 0, 0}},
                                           FixedCase{"Idle", {0, 99.5, 100, 0.0, 12.5, 0.001}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rewrites a fixture file in place and cuts it to its length: emptying a file first makes some file
// systems flush it on close, which two thousand rewrites cannot afford.
void rewrite(const QString& path, const QByteArray& content) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name.constData();
    // A short write counts as a failure too, since the number of bytes written must equal the
    // length.
    ASSERT_EQ(::pwrite(fd, content.constData(), size_t(content.size()), 0), content.size());
    // Needed when the new content is shorter than the old, as with the zero processor line that
    // follows a longer one at each step. Without the cut the old tail would remain in the file.
    ASSERT_EQ(::ftruncate(fd, content.size()), 0);
    ::close(fd);
}

// Every figure from 0 to 100 in steps of 0.05 comes back exactly from its counters: a figure such as 14.5
// that came back a hair low would round down on the tiles.
TEST_F(SystemStatsTest, EveryFigureInStepsOfATwentiethComesBackExactly) {
    // Each of these totals divides by 2000 without a remainder (50 ticks, 8000 kB, 50,000 and
    // 500,000,000 per step), so the integer divisions below lose nothing and each counter stands
    // for the exact figure.
    constexpr quint64 kTicks = 100000;
    constexpr quint64 kKilobytes = 16'000'000;
    constexpr quint64 kFullEnergy = 100'000'000;
    constexpr quint64 kVolume = 1'000'000'000'000;
    // The current energy is left out here; the loop creates that file at its first step.
    fixture.setPowerSupply("BAT0", {{"type", "Battery"}, {"energy_full", QString::number(kFullEnergy)}});
    const QString root = fixture.root();
    const auto cpuLine = [](quint64 busy, quint64 idle) {
        const QByteArray numbers =
            QByteArray::number(busy) + " 0 0 " + QByteArray::number(idle) + " 0 0 0 0 0 0\n";
        return "cpu  " + numbers + "cpu0 " + numbers;
    };
    // At step 290 the figure is 14.5: 14,500 of 100,000 ticks are busy, 13,680,000 of 16,000,000
    // kB are available, and the battery holds 14,500,000 of 100,000,000.
    for (quint64 step = 0; step <= 2000; ++step) {
        const double figure = double(step) / 20.0;
        SCOPED_TRACE(figure);
        auto source = std::make_shared<platform::hostStatistics::Source>();
        source->root = root.toStdString();
        // The volume's size comes from the source and not from a fixture file, so each step needs
        // a source of its own.
        source->fixedVolume = platform::VolumeCapacity{kVolume, kVolume - step * (kVolume / 2000)};
        platform::hostStatistics::setSource(std::move(source));
        rewrite(root + "/proc/meminfo",
                "MemTotal: " + QByteArray::number(kKilobytes) + " kB\nMemAvailable: " +
                    QByteArray::number(kKilobytes - step * (kKilobytes / 2000)) + " kB\n");
        rewrite(root + "/sys/class/power_supply/BAT0/energy_now",
                QByteArray::number(step * (kFullEnergy / 2000)));
        rewrite(root + "/proc/stat", cpuLine(0, 0));
        // A new sampler per step has no baseline from the step before. It takes the zero counters
        // as its baseline, and the second refresh then sees an advance of exactly 100,000 ticks.
        SystemStats sampler;
        sampler.refresh();
        rewrite(root + "/proc/stat", cpuLine(step * (kTicks / 2000), kTicks - step * (kTicks / 2000)));
        sampler.refresh();
        // Compared without tolerance, as exactness is the point. The assertions end the test at
        // the first figure that fails, and the trace names it, instead of reporting thousands of
        // steps. A battery without a value would fail as well.
        ASSERT_EQ(sampler.cpu(), figure);
        ASSERT_EQ(sampler.ram(), figure);
        ASSERT_EQ(sampler.disk(), figure);
        ASSERT_EQ(sampler.battery(), figure);
    }
}

}  // namespace
