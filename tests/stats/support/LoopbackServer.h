#pragma once
// A small HTTP server on 127.0.0.1 for tests, on a thread of its own so that it answers while the main
// thread waits for the request. Each request gets the reply the test's handler gives for it (by its
// order of arrival and its target); a reply can wait for the test to release it, or never come.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        // Keep the connection open without answering.
        bool never = false;
        // Answer only once `releaseHeld()` has been called.
        bool held = false;
    };
    using Handler = std::function<Reply(int index, const QString& target)>;

    // `handler` is called on the server's thread.
    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:PORT".
    QString baseUrl() const;
    // The targets (path and query) of the requests received so far, in order of arrival.
    QStringList targets() const;
    // Lets the held replies go, also those of requests still to come (from any thread).
    void releaseHeld();

private:
    struct State;
    std::unique_ptr<State> state;
};
