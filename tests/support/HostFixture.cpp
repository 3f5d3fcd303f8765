/*
 * Builds a small proc and sys tree in a temporary folder, in the text formats Linux uses, so that
 * statistics readers can be pointed at it instead of the real machine. The setters go through
 * write, which replaces a file's whole content; calling one again moves a counter on between two
 * readings.
 */
#include "support/HostFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testSupport {

HostFixture::HostFixture() {
    // The folders exist from the start, so listing them gives an empty result rather than an
    // error.
    QDir(root()).mkpath("sys/class/net");
    QDir(root()).mkpath("sys/class/power_supply");
    QDir(root()).mkpath("proc");
}

void HostFixture::write(const QString& relativePath, const QString& content) {
    const QString path = root() + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Ends the test process at once, since a test without its input files would mean nothing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(content.toUtf8());
}

void HostFixture::setCpu(const platform::CpuTicks& t) {
    const QString numbers = QString("%1 %2 %3 %4 %5 %6 %7 %8 0 0")
                                .arg(t.user)
                                .arg(t.nice)
                                .arg(t.system)
                                .arg(t.idle)
                                .arg(t.iowait)
                                .arg(t.irq)
                                .arg(t.softirq)
                                .arg(t.steal);
    // Both lines carry the same numbers, so a reader that added the processor line to the
    // aggregate would come out at double the ticks. The last two lines are there to be skipped.
    write("proc/stat", "cpu  " + numbers + "\ncpu0 " + numbers + "\nintr 12345 0 0\nctxt 999\n");
}

void HostFixture::setMemory(quint64 totalKilobytes, quint64 availableKilobytes) {
    // MemFree is fixed at 1000 kB, so a reader that takes it in place of MemAvailable shows up
    // whenever the test passes another amount.
    write("proc/meminfo", QString("MemTotal:       %1 kB\nMemFree:         1000 kB\nMemAvailable:   %2 kB\n"
                                  "Buffers:          100 kB\n")
                              .arg(totalKilobytes)
                              .arg(availableKilobytes));
}

void HostFixture::setPowerSupply(const QString& name, const std::map<QString, QString>& files) {
    // Makes the folder even for an empty map. Files from an earlier call that are not named again
    // stay; remove the supply first to drop them.
    QDir(root()).mkpath("sys/class/power_supply/" + name);
    for (const auto& [file, content] : files)
        write("sys/class/power_supply/" + name + "/" + file, content + "\n");
}

void HostFixture::removePowerSupply(const QString& name) {
    QDir(root() + "/sys/class/power_supply/" + name).removeRecursively();
}

void HostFixture::setInterface(const QString& name, quint64 received, quint64 sent, bool physical) {
    const QString folderPath = "sys/class/net/" + name;
    write(folderPath + "/statistics/rx_bytes", QString::number(received) + "\n");
    write(folderPath + "/statistics/tx_bytes", QString::number(sent) + "\n");
    // A repeated call leaves an existing link as it is, so counters can be updated freely, but
    // passing false later does not turn a physical interface into a virtual one.
    if (physical) {
        // As in sysfs: a link to the device, which need not resolve here.
        QFile::link("../../../devices/pci0000:00/" + name, root() + "/" + folderPath + "/device");
    }
}

// A later setInterface brings the folder back, because write creates missing parents.
void HostFixture::removeInterfaceFolder() { QDir(root() + "/sys/class/net").removeRecursively(); }

}  // namespace testSupport
