#pragma once
// The thread that carries every HTTP request: one QNetworkAccessManager with its own event loop, so
// requests go on whatever the main loop does (virtual time may be waiting for them). Work reaches it
// through a queue guarded by a mutex and a wake-up descriptor, not through Qt's cross-thread events,
// so that every hand-over is one the thread sanitizer can see. It is stopped when the application
// object is destroyed.

#include "platform/api/Http.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform::http {

class NetworkThread {
public:
    // `cancelled` is true for a request cut off because the thread is stopping.
    using Done = std::function<void(const HttpResponse& response, bool cancelled)>;

    // Nothing without an application object, which is needed to stop the thread at exit.
    static NetworkThread* shared();

    // Starts a GET on the thread; `done` runs there once the request has ended one way or another.
    // Without a time limit the network stack's own time-outs apply.
    void submit(const QUrl& url, std::optional<double> timeLimit, bool loopbackOnly, Done done);

    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    struct Shared;

private:
    NetworkThread();
    std::shared_ptr<Shared> state;
};

}  // namespace platform::http
