#pragma once
// The benchmark executable's platform integration, made by its main: a test run's (virtual time, a
// temporary home, the defaults in memory, nothing reached outside the process).

namespace platform {
class PlatformIntegration;
}  // namespace platform

platform::PlatformIntegration& benchPlatform();
