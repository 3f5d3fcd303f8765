#pragma once
// Settings of the HTTP service (platform::http::get): the hosts a run may reach and the real-time cap
// of one request.

namespace platform::http {

// In scripted runs only loopback hosts are reached (localhost, 127.0.0.0/8, ::1); a request to any
// other host, or a redirect to one, fails at once. Thread-safe.
void setLoopbackOnly(bool loopbackOnly);
bool isLoopbackOnly();

// A request that has not ended after this many seconds of real time fails with a time-out: 5 s, less
// in tests. Thread-safe.
void setTimeLimit(double seconds);
double timeLimit();

}  // namespace platform::http
