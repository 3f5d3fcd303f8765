/*
 * Runs a small HTTP or HTTPS server on the loopback address in a thread of its own, so that a test
 * can block or run its own event loop while requests are answered. The constructor returns once
 * the thread has tried to listen and published its port. Replies are stored as complete byte
 * strings by path, and the server thread looks them up when a request's head has arrived. The
 * destructor wakes that thread, waits for it to end and only then frees what both used.
 */
#include "LoopbackHttpServer.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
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
#include <mutex>

#include <sys/eventfd.h>
#include <unistd.h>

// Everything the test thread and the server thread share goes through `mutex`, and the server thread is
// woken to stop through an eventfd, so the thread sanitizer sees every hand-over.
struct LoopbackHttpServer::State {
    std::mutex mutex;
    std::condition_variable ready;
    // Separate from `port`, because port 0 also stands for a failed attempt to listen.
    bool started = false;
    quint16 port = 0;
    bool tls = false;
    QHash<QString, QByteArray> answers;  // an empty answer never comes
    int requests = 0;

    // This and `thread` are set before the thread starts and stay unchanged until it has ended, so
    // they are used without the lock.
    int stopFd = -1;
    QThread* thread = nullptr;

    QByteArray answerFor(const QString& path) {
        std::lock_guard lock(mutex);
        // Counts requests for unknown and hanging paths too.
        ++requests;
        // The fallback is for paths never set; a path set to hang yields its stored empty array
        // instead.
        return answers.value(path, QByteArrayLiteral("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                                     "Connection: close\r\n\r\n"));
    }

    // Runs again whenever bytes arrive, since a request may come in pieces; the socket's
    // properties hold what came so far.
    void serve(QTcpSocket* socket) {
        const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", received);
        // Only the head is awaited. Once it is served, later bytes, such as a request body, must
        // not bring a second reply.
        if (!received.contains("\r\n\r\n") || socket->property("served").toBool()) return;
        socket->setProperty("served", true);
        // "GET /a HTTP/1.1" gives "/a". A query stays part of the key.
        const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
        const QByteArray reply =
            answerFor(requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString());
        if (reply.isEmpty()) return;  // hangs
        socket->write(reply);
        // Closes only after the pending reply is written.
        socket->disconnectFromHost();
    }

    void run(const QString& certificatePath, const QString& keyPath) {
        QTcpServer plain;
        QSslServer secure;
        QTcpServer* server = &plain;
        if (!certificatePath.isEmpty()) {
            QFile certificate(certificatePath);
            QFile key(keyPath);
            if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
                QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
                configuration.setLocalCertificate(QSslCertificate(certificate.readAll()));
                configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
                secure.setSslConfiguration(configuration);
            }
            server = &secure;
        }
        // With QSslServer this signal comes after the TLS handshake, when the socket is ready for
        // use.
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this, server] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // Bytes may have arrived before readyRead was connected; without this call they
                // could go unnoticed.
                serve(socket);
            }
        });
        // Without a port given, the system picks a free one.
        const bool listening = server->listen(QHostAddress::LocalHost);
        {
            std::lock_guard lock(mutex);
            // Set on failure as well, or start() would wait forever.
            started = true;
            port = listening ? server->serverPort() : 0;
            tls = server == &secure;
        }
        ready.notify_all();

        QEventLoop loop;
        // A stop written before the loop runs is not lost: the eventfd stays readable.
        QSocketNotifier stopper(static_cast<qintptr>(stopFd), QSocketNotifier::Read);
        QObject::connect(&stopper, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

namespace {

std::shared_ptr<LoopbackHttpServer::State> start(const QString& certificatePath, const QString& keyPath) {
    auto state = std::make_shared<LoopbackHttpServer::State>();
    state->stopFd = ::eventfd(0, EFD_CLOEXEC);
    // The thread's function holds its own reference to the state.
    state->thread =
        QThread::create([state, certificatePath, keyPath] { state->run(certificatePath, keyPath); });
    state->thread->start();
    std::unique_lock lock(state->mutex);
    state->ready.wait(lock, [&] { return state->started; });
    return state;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : state(start({}, {})) {}

LoopbackHttpServer::LoopbackHttpServer(const QString& certificatePath, const QString& keyPath)
    : state(start(certificatePath, keyPath)) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(state->stopFd, &one, sizeof one);
    // The notifier watches the descriptor until the thread ends, so closing comes last.
    state->thread->wait();
    delete state->thread;
    ::close(state->stopFd);
}

bool LoopbackHttpServer::isListening() const {
    std::lock_guard lock(state->mutex);
    return state->port != 0;
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    std::lock_guard lock(state->mutex);
    // The path goes in last, so "%20" in it is not taken for a place marker. It needs its leading
    // slash.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(state->tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(state->port)
                    .arg(path));
}

// Replaces any earlier answer for the path. The length counts bytes, not characters.
void LoopbackHttpServer::answer(const QString& path, int status, const QByteArray& body,
                                const QList<QPair<QByteArray, QByteArray>>& headers) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n";
    for (const auto& [name, value] : headers) reply += name + ": " + value + "\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::lock_guard lock(state->mutex);
    state->answers.insert(path, reply);
}

void LoopbackHttpServer::hang(const QString& path) {
    std::lock_guard lock(state->mutex);
    // answer() always stores at least a status line, so an empty array can only mean hanging.
    state->answers.insert(path, QByteArray());
}

int LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(state->mutex);
    return state->requests;
}
