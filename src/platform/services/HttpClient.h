#pragma once
// Settings of the HTTP service (platform::http::get): the hosts a run may reach and the real-time cap
// of one request. The platform integration sets both for the kind of run.

#include <optional>

namespace platform::http {

// In scripted runs only loopback hosts are reached (localhost, 127.0.0.0/8, ::1); a request to any
// other host, or a redirect to one, fails at once. Thread-safe.
void setLoopbackOnly(bool loopbackOnly);
bool isLoopbackOnly();

// A request that has not ended after this many seconds of real time fails with a time-out. Virtual time
// waits for a request in flight, so a virtual-time run must not wait long for the outside world: 5 s
// there, less in tests. Without a limit (a person's run) the network stack's own time-outs apply.
// Thread-safe.
void setTimeLimit(std::optional<double> seconds);
std::optional<double> timeLimit();

}  // namespace platform::http
