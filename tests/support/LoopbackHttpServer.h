#pragma once
// A small HTTP server on 127.0.0.1 for tests. It runs on a thread of its own, since the test's main
// thread waits inside the virtual clock while a request is out. A request gets the reply set for its
// target (path and query) with `answer` or `hang`, else the one the test's handler chooses, else 404. A
// reply can wait for the test to release it. With a certificate and key the server speaks TLS.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace testSupport {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Keep the connection open without answering.
        bool never = false;
        // Answer only once `releaseHeld()` has been called.
        bool held = false;
    };
    // Chooses the reply to a request by its order of arrival (from 0) and its target. Called on the
    // server's thread.
    using Handler = std::function<Reply(int index, const QString& target)>;

    LoopbackHttpServer();
    explicit LoopbackHttpServer(Handler handler);
    LoopbackHttpServer(const QString& certificatePath, const QString& keyPath);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const;
    // "http://127.0.0.1:PORT" (https with TLS).
    QString baseUrl() const;
    // The base address with `path` after it.
    QUrl url(const QString& path) const;

    void answer(const QString& target, int status, const QByteArray& body,
                const QList<QPair<QByteArray, QByteArray>>& headers = {});
    void hang(const QString& target);
    // Lets the held replies go, also those of requests still to come (from any thread).
    void releaseHeld();

    int requestCount() const;
    // The targets of the requests received so far, in order of arrival.
    QStringList targets() const;

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace testSupport
