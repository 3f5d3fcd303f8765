// The main of every benchmark: an offscreen application object, the platform integration of a test
// run, then Google Benchmark.

#include "BenchPlatform.h"
#include "platform/integration/PlatformIntegration.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

platform::PlatformIntegration* integration = nullptr;

}  // namespace

platform::PlatformIntegration& benchPlatform() { return *integration; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::RunSettings settings;
    settings.kind = platform::RunKind::Test;
    platform::PlatformIntegration platformForBenchmarks(settings);
    integration = &platformForBenchmarks;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
