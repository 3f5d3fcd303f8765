#pragma once
// A small HTTP server on 127.0.0.1 for the HTTP tests. It runs on a thread of its own, since the test's
// main thread waits inside the virtual clock while a request is out. Each path answers what the test
// set for it (404 otherwise); a path can also be made to never answer. With a certificate and key it
// speaks TLS.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    LoopbackHttpServer(const QString& certificatePath, const QString& keyPath);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const;
    // "http://127.0.0.1:PORT/path" (https with TLS).
    QUrl url(const QString& path) const;

    void answer(const QString& path, int status, const QByteArray& body,
                const QList<QPair<QByteArray, QByteArray>>& headers = {});
    void hang(const QString& path);

    int requestCount() const;

    struct State;

private:
    std::shared_ptr<State> state;
};
