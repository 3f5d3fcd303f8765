#pragma once
// The sampler behind the panel's system tiles: while sampling is on, it reads the processor load, the
// memory in use, the battery charge, the use of the startup volume and the network throughput on a
// repeating timer of the main run loop and publishes them. Every assignment to a published figure
// emits `changed()`, also when the value stays the same. Main thread only.

#include "platform/api/HostStatistics.h"
#include "platform/api/Time.h"

#include <QObject>

#include <optional>

class SystemStats : public QObject {
    Q_OBJECT

public:
    static SystemStats& shared();

    // The product uses `shared()`; separate instances are for tests and benchmarks.
    SystemStats();
    ~SystemStats() override;

    // Samples at once and 0.5 s later, then every `interval` seconds until `stop()`. A second call
    // replaces the running timer.
    void start(double interval = 2.0);
    // Stops the repeating timer; figures and baselines stay, and a pending 0.5 s sample still runs.
    void stop();
    // One sample of every figure.
    void refresh();

    double cpu() const { return figures.cpu; }
    double ram() const { return figures.ram; }
    std::optional<double> battery() const { return figures.battery; }
    double disk() const { return figures.disk; }
    double netDown() const { return figures.netDown; }
    double netUp() const { return figures.netUp; }

    bool isSampling() const { return timer != nullptr; }

Q_SIGNALS:
    void changed();

private:
    struct NetworkBaseline {
        quint64 rx = 0;
        quint64 tx = 0;
    };

    std::optional<double> readCPU();
    double readRAM();
    std::optional<double> readBattery();
    void readDisk();
    void readNetwork();

    template <class T>
    void publish(T& field, const T& value) {
        field = value;
        Q_EMIT changed();
    }

    // The published figures, in percent and in megabytes per second.
    struct Figures {
        double cpu = 0;
        double ram = 0;
        std::optional<double> battery;
        double disk = 0;
        double netDown = 0;
        double netUp = 0;
    };

    Figures figures;

    platform::TimerRef timer;
    std::optional<platform::CpuTicks> prevCPU;
    std::optional<NetworkBaseline> prevNet;
    double prevNetTime = 0;  // seconds on the platform's monotonic clock
};
