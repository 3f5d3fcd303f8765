// The host statistics readers on fixture roots laid out like proc/ and sys/, and on the machine itself.

#include "platform/api/HostStatistics.h"

#include "platform/services/FixedHostFigures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace platform {
// Builds small trees of proc and sys files in temporary folders and checks what the host
// statistics readers make of them. Root writes the files, and a reader gets the folder's path in
// place of "/". Expected values are optionals, so a reading that fails is told apart from a
// reading of zero. The last tests read the real machine and switch the root used by the calls
// without a path. This comparison sits in namespace platform because argument-dependent lookup has
// to find it from inside std::optional and GoogleTest.
bool operator==(const CpuTicks& a, const CpuTicks& b) {
    // A field added to CpuTicks has to be added here as well, or the expectations will not see a
    // difference in it.
    return a.user == b.user && a.nice == b.nice && a.system == b.system && a.idle == b.idle &&
           a.iowait == b.iowait && a.irq == b.irq && a.softirq == b.softirq && a.steal == b.steal;
}
}  // namespace platform

namespace {

using namespace platform;
using namespace platform::hostStatistics;

// The folder lives as long as the object, and QTemporaryDir deletes it afterwards, so a path taken
// from it must not be used longer than that.
class Root {
public:
    std::string path() const { return folder.path().toStdString(); }

    // Creates missing parent folders and replaces an existing file, which lets a test change its
    // fixture between readings. A failing ASSERT leaves only this helper, not the test that called
    // it.
    void write(const QString& relative, const QString& content) {
        const QString file = folder.path() + "/" + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content.toUtf8());
    }
    // Stands for the device entry of a physical interface. Its target does not exist, so a check
    // that follows the link would take the entry for missing.
    void link(const QString& relative) {
        QDir().mkpath(QFileInfo(folder.path() + "/" + relative).path());
        // Dangling, as a fixture cannot hold the device itself.
        ASSERT_TRUE(QFile::link("../../../devices/x", folder.path() + "/" + relative));
    }
    void supply(const QString& name, const std::map<QString, QString>& files) {
        for (const auto& [file, content] : files)
            write("sys/class/power_supply/" + name + "/" + file, content + "\n");
    }
    // A null QString leaves that counter's file out, while an empty one would still write a file
    // holding just a line end.
    void interface(const QString& name, const QString& rx, const QString& tx, bool physical) {
        if (!rx.isNull()) write("sys/class/net/" + name + "/statistics/rx_bytes", rx + "\n");
        if (!tx.isNull()) write("sys/class/net/" + name + "/statistics/tx_bytes", tx + "\n");
        if (physical) link("sys/class/net/" + name + "/device");
    }

private:
    QTemporaryDir folder;
};

struct StatCase {
    const char* content;
    std::optional<CpuTicks> expected;
};

TEST(HostStatisticsReaders, ProcessorTicksComeFromTheAggregateLine) {
    // The first line must be named exactly cpu: cpu0 does not count, nor does a cpu line after
    // intr. Values past the eighth are dropped and missing ones after the fourth become 0, but
    // three are too few. 18446744073709551615 is the largest 64-bit value, and 4294967296 is 2^32,
    // which 32 bits would wrap to 0.
    const std::vector<StatCase> cases = {
        {"cpu  1 2 3 4 5 6 7 8 9 10\ncpu0 1 1 1 1 1 1 1 1 0 0\n", CpuTicks{1, 2, 3, 4, 5, 6, 7, 8}},
        // An old kernel lists only four fields.
        {"cpu 10 20 30 40\n", CpuTicks{10, 20, 30, 40, 0, 0, 0, 0}},
        {"cpu  18446744073709551615 0 0 4294967296 0 0 0 0\n",
         CpuTicks{18446744073709551615ull, 0, 0, 4294967296ull, 0, 0, 0, 0}},
        {"cpu  1 2 3\n", std::nullopt},
        {"cpu0 1 2 3 4 5 6 7 8\n", std::nullopt},
        {"intr 1 2 3 4\ncpu  1 2 3 4\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        Root root;
        root.write("proc/stat", c.content);
        EXPECT_EQ(readCpuTicks(root.path()), c.expected) << c.content;
    }
    // Here the file is missing altogether, whereas the last case above has an empty one.
    Root empty;
    EXPECT_EQ(readCpuTicks(empty.path()), std::nullopt);
}

TEST(HostStatisticsReaders, MemoryNeedsTotalAndAvailable) {
    Root root;
    root.write("proc/meminfo",
               "MemTotal:       16000000 kB\nMemFree:         2000000 kB\nMemAvailable:    4000000 kB\n"
               "Buffers:          100 kB\nSwapTotal:  0 kB\n");
    auto memory = readMemory(root.path());
    ASSERT_TRUE(memory);
    // The file's kB are units of 1024 bytes, so 16000000 kB are 16384000000 bytes.
    EXPECT_EQ(memory->totalBytes, 16000000ull * 1024);
    EXPECT_EQ(memory->availableBytes, 4000000ull * 1024);

    // Replaces the file above. MemFree does not stand in for a missing MemAvailable.
    root.write("proc/meminfo", "MemTotal:       16000000 kB\nMemFree:         2000000 kB\n");
    EXPECT_EQ(readMemory(root.path()), std::nullopt);
    Root empty;
    EXPECT_EQ(readMemory(empty.path()).has_value(), false);
}

struct SupplyCase {
    const char* name;
    // Maps a supply's folder name to its files, and a file's name to its content.
    std::map<QString, std::map<QString, QString>> supplies;
    std::optional<double> expected;
};

TEST(HostStatisticsReaders, BatteryIsTheFirstPresentBatteryOfTheMachine) {
    const std::map<QString, QString> ac = {{"type", "Mains"}, {"online", "1"}};
    // A readable capacity wins: 40 is expected although 1 of 4 would give 25. Otherwise the share
    // is now / full, as in 30000000 / 40000000 = 75 or 1000 / 8000 = 12.5. A battery that yields
    // no figure is passed over for the next one by name.
    const std::vector<SupplyCase> cases = {
        {"no supplies", {}, std::nullopt},
        {"mains only", {{"AC", ac}}, std::nullopt},
        {"capacity", {{"AC", ac}, {"BAT0", {{"type", "Battery"}, {"capacity", "87"}}}}, 87.0},
        {"capacity before energy",
         {{"BAT0", {{"type", "Battery"}, {"capacity", "40"}, {"energy_now", "1"}, {"energy_full", "4"}}}},
         40.0},
        {"energy",
         {{"BAT0", {{"type", "Battery"}, {"energy_now", "30000000"}, {"energy_full", "40000000"}}}},
         75.0},
        {"charge", {{"BAT0", {{"type", "Battery"}, {"charge_now", "1000"}, {"charge_full", "8000"}}}}, 12.5},
        {"full of zero is skipped",
         {{"BAT0", {{"type", "Battery"}, {"energy_now", "5"}, {"energy_full", "0"}}},
          {"BAT1", {{"type", "Battery"}, {"capacity", "55"}}}},
         55.0},
        {"without any charge is skipped",
         {{"BAT0", {{"type", "Battery"}, {"status", "Unknown"}}},
          {"BAT1", {{"type", "Battery"}, {"capacity", "9"}}}},
         9.0},
        {"empty bay is skipped",
         {{"BAT0", {{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}}},
          {"BAT1", {{"type", "Battery"}, {"present", "1"}, {"capacity", "66"}}}},
         66.0},
        {"a peripheral's battery does not count",
         {{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "20"}}}},
         std::nullopt},
        {"system scope counts",
         {{"BAT0", {{"type", "Battery"}, {"scope", "System"}, {"capacity", "71"}}}},
         71.0},
        {"first by name",
         {{"BAT1", {{"type", "Battery"}, {"capacity", "10"}}},
          {"BAT0", {{"type", "Battery"}, {"capacity", "90"}}}},
         90.0},
        {"unreadable capacity falls back",
         {{"BAT0", {{"type", "Battery"}, {"capacity", "n/a"}, {"charge_now", "1"}, {"charge_full", "2"}}}},
         50.0},
    };
    for (const auto& c : cases) {
        Root root;
        // Made even without supplies, so that the first case reads an empty folder; a missing
        // folder is checked at the end.
        QDir().mkpath(QString::fromStdString(root.path()) + "/sys/class/power_supply");
        for (const auto& [name, files] : c.supplies) root.supply(name, files);
        EXPECT_EQ(readBatteryPercent(root.path()), c.expected) << c.name;
    }
    Root withoutFolder;
    EXPECT_EQ(readBatteryPercent(withoutFolder.path()), std::nullopt);
}

TEST(HostStatisticsReaders, NetworkSumsThe64BitCountersOfPhysicalInterfaces) {
    Root root;
    // 5000000000 is above 2^32, so a 32-bit counter would lose part of it. With wlan0 the sums are
    // 5000001000 and 10; lo and docker0 have no device entry and add nothing.
    root.interface("eth0", "5000000000", "7", true);
    root.interface("wlan0", "1000", "3", true);
    root.interface("lo", "999999", "999999", false);
    root.interface("docker0", "888888", "888888", false);
    auto bytes = readNetworkBytes(root.path());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->received, 5000001000ull);
    EXPECT_EQ(bytes->sent, 10ull);
}

TEST(HostStatisticsReaders, NetworkWithoutPhysicalInterfacesCarriesNothing) {
    Root root;
    root.interface("lo", "5", "5", false);
    auto bytes = readNetworkBytes(root.path());
    // A readable folder without physical interfaces is a valid reading of zero, not a failure.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->received, 0u);
    EXPECT_EQ(bytes->sent, 0u);
}

TEST(HostStatisticsReaders, AFailedNetworkReadingIsToldApartFromNoTraffic) {
    Root withoutFolder;
    EXPECT_EQ(readNetworkBytes(withoutFolder.path()).has_value(), false);

    Root missingCounter;
    // The null string leaves out tx_bytes. The complete eth1 does not rescue the reading: a sum
    // without eth0 would look like a drop against an earlier total.
    missingCounter.interface("eth0", "100", QString(), true);
    missingCounter.interface("eth1", "100", "100", true);
    EXPECT_EQ(readNetworkBytes(missingCounter.path()).has_value(), false);

    Root garbled;
    // Digits followed by letters fail as a whole and are not read as 12.
    garbled.interface("eth0", "12ab", "100", true);
    EXPECT_EQ(readNetworkBytes(garbled.path()).has_value(), false);
}

TEST(HostStatisticsReaders, VolumeCapacityOfAPath) {
    auto volume = readVolumeCapacity("/");
    ASSERT_TRUE(volume);
    EXPECT_GT(volume->totalBytes, 0u);
    EXPECT_LE(volume->availableBytes, volume->totalBytes);
    EXPECT_EQ(readVolumeCapacity("/no/such/folder/anywhere").has_value(), false);
}

TEST(HostStatisticsReaders, TheMachineItselfIsReadable) {
    ASSERT_TRUE(QFile::exists("/proc/stat"));
    auto ticks = readCpuTicks("/");
    ASSERT_TRUE(ticks);
    EXPECT_GT(ticks->user + ticks->system + ticks->idle, 0u);
    auto memory = readMemory("/");
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->totalBytes, memory->availableBytes);
    EXPECT_TRUE(readNetworkBytes("/").has_value());
    // The machine's root also reads with an empty name or extra slashes.
    EXPECT_TRUE(readCpuTicks("").has_value());
    EXPECT_TRUE(readCpuTicks("//").has_value());
}

TEST(HostStatisticsReaders, TheSampledHostFollowsTheChosenRoot) {
    Root root;
    root.write("proc/stat", "cpu  1 2 3 4\n");
    useHostStatisticsRoot(QString::fromStdString(root.path()));
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // more macro arguments.
    EXPECT_EQ(cpuTicks(), (CpuTicks{1, 2, 3, 4}));
    EXPECT_EQ(memory().has_value(), false);
    EXPECT_EQ(batteryPercent(), std::nullopt);
    EXPECT_EQ(networkBytes().has_value(), false);
    // The root holds only proc/stat, so the three readings above have nothing to read, but the
    // volume needs no fixture file.
    auto volume = startupVolume();
    ASSERT_TRUE(volume);
    EXPECT_GT(volume->totalBytes, 0u);

    // The chosen root is shared with later tests, and this one's folder is deleted when the test
    // ends.
    useHostStatisticsRoot("/");
    EXPECT_TRUE(memory().has_value());
}

}  // namespace
