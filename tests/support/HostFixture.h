#pragma once
// A folder laid out like the machine's proc/ and sys/ for the host statistics readers, with setters for
// the few files they read.

#include "platform/api/HostStatistics.h"

#include <QString>
#include <QTemporaryDir>

#include <map>

namespace testSupport {

class HostFixture {
public:
    HostFixture();

    QString root() const { return folder.path(); }

    // The aggregate line and one processor line of proc/stat.
    void setCpu(const platform::CpuTicks& ticks);
    void setMemory(quint64 totalKilobytes, quint64 availableKilobytes);
    // A power supply with the given files (name to content), e.g. {"type", "Battery"}.
    void setPowerSupply(const QString& name, const std::map<QString, QString>& files);
    void removePowerSupply(const QString& name);
    // An interface with its counters; a physical one has a "device" link.
    void setInterface(const QString& name, quint64 received, quint64 sent, bool physical = true);
    // Takes the whole interface folder away, so that listing it fails.
    void removeInterfaceFolder();

    void write(const QString& relativePath, const QString& content);

private:
    QTemporaryDir folder;
};

}  // namespace testSupport
