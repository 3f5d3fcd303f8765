/*
 * Runs a small HTTP or HTTPS server on a thread of its own and answers each request from replies
 * the test prepared. The constructor starts the thread and waits until the port is known; after
 * that both sides meet only through the shared state. A complete request header picks a reply,
 * which is sent at once, held until release, or never sent. The test's thread sets a flag under
 * the mutex and then writes to the eventfd, and the server's loop wakes and reads the flags. The
 * destructor uses the same path to stop the loop before it frees anything.
 */
#include "support/LoopbackHttpServer.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>

#include <sys/eventfd.h>
#include <unistd.h>

namespace testSupport {

// Everything the test's thread and the server's thread share goes through `mutex`, and the server's
// thread is woken (to release held replies or to stop) through an eventfd, so the thread sanitizer sees
// every hand-over.
struct LoopbackHttpServer::State {
    std::mutex mutex;
    std::condition_variable ready;
    bool started = false;
    quint16 port = 0;
    bool tls = false;
    Handler handler;
    QHash<QString, Reply> answers;
    QStringList received;
    // Never goes back to false, so after one release later held replies are sent immediately.
    bool released = false;
    bool stop = false;
    // Set as the server thread's last work, so that its end is a hand-over the sanitizer sees
    // (QThread::wait synchronises inside Qt, out of its sight).
    bool finished = false;

    int wakeFd = -1;
    QThread* thread = nullptr;

    // Server thread only.
    struct Waiting {
        QPointer<QTcpSocket> socket;
        Reply reply;
    };
    std::list<Waiting> waiting;

    void wake() const {
        // An eventfd takes exactly eight bytes and adds them to its counter.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    // A prepared answer for the target wins over the handler, and without either the reply is 404.
    // The index counts all requests so far: if "/a" has a prepared answer and "/b" follows it, the
    // handler is called for "/b" with index 1.
    Reply replyFor(const QString& target) {
        Handler chooser;
        int index = 0;
        {
            std::lock_guard lock(mutex);
            index = int(received.size());
            received.append(target);
            auto it = answers.constFind(target);
            if (it != answers.constEnd()) return it.value();
            chooser = handler;
        }
        // Called on the server's thread without the lock, so a handler may block or ask the server
        // for its request count without a deadlock.
        if (chooser) return chooser(index, target);
        return Reply{404, {}, {}, false, false};
    }

    // Adds the length and the close header itself, so a reply should not list them. Status 200
    // with body "ok" gives a Content-Length of 2.
    static QByteArray encode(const Reply& reply) {
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\n";
        for (const auto& [name, value] : reply.headers) bytes += name + ": " + value + "\r\n";
        bytes += "Content-Length: " + QByteArray::number(reply.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + reply.body;
        return bytes;
    }

    void answerWhatIsDue() {
        bool releasedNow = false;
        {
            std::lock_guard lock(mutex);
            releasedNow = released;
        }
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->reply.held && !releasedNow) {
                ++it;
                continue;
            }
            // Null when the client has gone and its socket was deleted; the reply is then just
            // dropped.
            if (it->socket) {
                it->socket->write(encode(it->reply));
                // Closes only after the written bytes have gone out.
                it->socket->disconnectFromHost();
            }
            it = waiting.erase(it);
        }
    }

    // Collects bytes until the blank line that ends the header, since a request may arrive in
    // pieces. The served mark keeps a body that arrives later from being answered as a second
    // request; the body itself is not waited for.
    void answer(QTcpSocket* socket) {
        const QByteArray bytes = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", bytes);
        if (!bytes.contains("\r\n\r\n") || socket->property("served").toBool()) return;
        socket->setProperty("served", true);
        const QList<QByteArray> requestLine = bytes.left(bytes.indexOf("\r\n")).split(' ');
        const Reply reply =
            replyFor(requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString());
        if (reply.never) return;
        waiting.push_back({socket, reply});
        answerWhatIsDue();
    }

    void run(const QString& certificatePath, const QString& keyPath) {
        // The servers and their sockets are locals of serve, so they are destroyed on this thread
        // before finished is set.
        serve(certificatePath, keyPath);
        std::lock_guard lock(mutex);
        finished = true;
        ready.notify_all();
    }

    void serve(const QString& certificatePath, const QString& keyPath) {
        QTcpServer plain;
        QSslServer secure;
        QTcpServer* server = &plain;
        if (!certificatePath.isEmpty()) {
            QFile certificate(certificatePath);
            QFile key(keyPath);
            if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
                QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
                // Both files are read as PEM, and the key has to be RSA.
                configuration.setLocalCertificate(QSslCertificate(certificate.readAll()));
                configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
                secure.setSslConfiguration(configuration);
            }
            server = &secure;
        }
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this, server] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // Bytes may have arrived before readyRead was connected, and no signal would
                // follow for them.
                answer(socket);
            }
        });
        // No port is given, so the system picks a free one. If listening fails, started is still
        // set with port 0, so the constructor returns and isListening answers false.
        const bool listening = server->listen(QHostAddress::LocalHost);
        {
            std::lock_guard lock(mutex);
            started = true;
            port = listening ? server->serverPort() : 0;
            tls = server == &secure;
        }
        ready.notify_all();

        QEventLoop loop;
        QSocketNotifier notifier(static_cast<qintptr>(wakeFd), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            std::uint64_t count = 0;
            // Reading resets the counter; otherwise the descriptor would stay readable and the
            // notifier would fire without end. Several wakes may merge into one, so the flags
            // carry the meaning, not the count. A wake written before the loop runs is not lost
            // either.
            [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
            bool stopping = false;
            {
                std::lock_guard lock(mutex);
                stopping = stop;
            }
            if (stopping) {
                // Stopping comes before releasing: replies still held are dropped, not sent.
                waiting.clear();
                loop.quit();
                return;
            }
            answerWhatIsDue();
        });
        loop.exec();
    }
};

namespace {

std::shared_ptr<LoopbackHttpServer::State> start(LoopbackHttpServer::Handler handler,
                                                 const QString& certificatePath, const QString& keyPath) {
    auto state = std::make_shared<LoopbackHttpServer::State>();
    state->handler = std::move(handler);
    state->wakeFd = ::eventfd(0, EFD_CLOEXEC);
    state->thread =
        QThread::create([state, certificatePath, keyPath] { state->run(certificatePath, keyPath); });
    state->thread->start();
    std::unique_lock lock(state->mutex);
    // Until this returns, port and scheme are not settled. The predicate also covers a thread that
    // was ready before the wait began.
    state->ready.wait(lock, [&] { return state->started; });
    return state;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : state(start({}, {}, {})) {}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : state(start(std::move(handler), {}, {})) {}

LoopbackHttpServer::LoopbackHttpServer(const QString& certificatePath, const QString& keyPath)
    : state(start({}, certificatePath, keyPath)) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(state->mutex);
        state->stop = true;
    }
    state->wake();
    {
        std::unique_lock lock(state->mutex);
        state->ready.wait(lock, [this] { return state->finished; });
    }
    // The order matters: the thread must have ended before it is deleted, and the descriptor is
    // closed last because the loop reads from it.
    state->thread->wait();
    delete state->thread;
    ::close(state->wakeFd);
}

bool LoopbackHttpServer::isListening() const {
    std::lock_guard lock(state->mutex);
    return state->port != 0;
}

QString LoopbackHttpServer::baseUrl() const {
    std::lock_guard lock(state->mutex);
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(state->tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(state->port);
}

// Joins the two strings as they are, so the path has to begin with a slash.
QUrl LoopbackHttpServer::url(const QString& path) const { return QUrl(baseUrl() + path); }

void LoopbackHttpServer::answer(const QString& target, int status, const QByteArray& body,
                                const QList<QPair<QByteArray, QByteArray>>& headers) {
    std::lock_guard lock(state->mutex);
    // Replaces an earlier reply for the same target and applies to requests that arrive from now
    // on; one that has already picked its reply keeps it.
    state->answers.insert(target, Reply{status, body, headers, false, false});
}

void LoopbackHttpServer::hang(const QString& target) {
    std::lock_guard lock(state->mutex);
    state->answers.insert(target, Reply{200, {}, {}, true, false});
}

void LoopbackHttpServer::releaseHeld() {
    {
        std::lock_guard lock(state->mutex);
        // Set before the wake, so the woken thread is sure to see it.
        state->released = true;
    }
    state->wake();
}

// Counts a request once its header is complete, even if its reply is held or never sent.
int LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(state->mutex);
    return int(state->received.size());
}

QStringList LoopbackHttpServer::targets() const {
    std::lock_guard lock(state->mutex);
    return state->received;
}

}  // namespace testSupport
