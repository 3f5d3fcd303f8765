/*
 * Runs a minimal HTTP responder on its own thread and lets a test steer it from outside. A
 * connection's bytes are gathered until the header is complete, the handler picks a reply, and the
 * reply joins a waiting list that is flushed at once and again when held replies are released.
 * Sockets, server and waiting list belong to the server thread, so other threads reach them
 * through calls posted to `context`; the log of targets is shared under a mutex. The constructor
 * and destructor block until their posted work is done.
 */
#include "LoopbackServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <list>
#include <mutex>

struct LoopbackServer::State {
    struct Waiting {
        // Turns null when the socket is deleted, so a client that leaves while its reply is held
        // leaves no dangling pointer.
        QPointer<QTcpSocket> socket;
        Reply reply;
    };

    Handler handler;
    QThread thread;
    std::unique_ptr<QObject> context;    // lives on `thread`, for calls into it
    std::unique_ptr<QTcpServer> server;  // made, used and deleted on `thread`
    quint16 port = 0;

    mutable std::mutex mutex;
    QStringList received;

    // Server thread only.
    std::list<Waiting> waiting;
    bool heldReleased = false;

    void accept() {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            // One buffer per connection, owned by the lambda, because a request may arrive split
            // over several readyRead signals.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n")) return;
                // "GET /a?x=1 HTTP/1.1" splits into three parts and the target is "/a?x=1"; a line
                // without a space gives an empty target.
                const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->clear();
                const QString target =
                    requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
                int index;
                {
                    // Index and append share one lock, so the index is the target's position in
                    // `targets()`, starting at 0. The lock ends before the handler runs, so the
                    // handler may itself call `targets()`.
                    std::lock_guard lock(mutex);
                    index = int(received.size());
                    received.append(target);
                }
                Reply reply = handler(index, target);
                if (reply.never) return;
                waiting.push_back({socket, reply});
                answerWhatIsDue();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    bool isDue(const Reply& reply) const { return !reply.held || heldReleased; }

    void answerWhatIsDue() {
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (!isDue(it->reply)) {
                ++it;
                continue;
            }
            // An entry whose socket is gone is dropped without an answer.
            if (it->socket) {
                it->socket->write("HTTP/1.1 " + QByteArray::number(it->reply.status) +
                                  " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(it->reply.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + it->reply.body);
                // Closes only after the pending bytes are written, so the reply is not cut off.
                it->socket->disconnectFromHost();
            }
            // Erasing invalidates the iterator, so the scan restarts at the front; entries still
            // held are passed over again.
            waiting.erase(it);
            it = waiting.begin();
        }
    }
};

LoopbackServer::LoopbackServer(Handler handler) : state(std::make_unique<State>()) {
    state->handler = std::move(handler);
    state->context = std::make_unique<QObject>();
    state->context->moveToThread(&state->thread);
    state->thread.start();
    // Blocking makes `port` valid before the constructor returns, which is why `baseUrl()` reads
    // it without a lock.
    QMetaObject::invokeMethod(
        state->context.get(),
        [s = state.get()] {
            s->server = std::make_unique<QTcpServer>();
            QObject::connect(s->server.get(), &QTcpServer::newConnection, s->server.get(),
                             [s] { s->accept(); });
            if (!s->server->listen(QHostAddress::LocalHost, 0)) qFatal("loopback server cannot listen");
            s->port = s->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

LoopbackServer::~LoopbackServer() {
    // The server must be deleted on its own thread, and its sockets go with it as its children.
    // Destroying this object from the server thread would deadlock here.
    QMetaObject::invokeMethod(
        state->context.get(),
        [s = state.get()] {
            s->waiting.clear();
            s->server.reset();
        },
        Qt::BlockingQueuedConnection);
    state->thread.quit();
    // A QThread must not be destroyed while running; once it has stopped, `context` can be deleted
    // from this thread.
    state->thread.wait();
    state->context.reset();
}

QString LoopbackServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(state->port); }

QStringList LoopbackServer::targets() const {
    std::lock_guard lock(state->mutex);
    return state->received;
}

void LoopbackServer::releaseHeld() {
    // From another thread this only queues the call, so it can return before the replies are
    // written.
    QMetaObject::invokeMethod(state->context.get(), [s = state.get()] {
        s->heldReleased = true;
        s->answerWhatIsDue();
    });
}
