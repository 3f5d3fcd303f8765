#pragma once
// The test executable's platform integration, made by the tests' main before any test runs: virtual
// time, a temporary home, the defaults in memory, HTTP to loopback hosts only, nothing opened or started
// outside the process.

namespace platform {
class PlatformIntegration;
}  // namespace platform

namespace testSupport {

platform::PlatformIntegration& testPlatform();

}  // namespace testSupport
