#include "platform/services/NetworkThread.h"

#include "platform/services/HttpAddressRules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::http {

namespace {

// Far beyond any answer the program asks for; a larger one is cut off rather than held in memory.
constexpr qsizetype kMaxBodyBytes = 16 * 1024 * 1024;

struct Request {
    QUrl url;
    std::optional<double> timeLimit;
    bool loopbackOnly = false;
    NetworkThread::Done done;
};

struct Pending {
    NetworkThread::Done done;
    QByteArray body;
    std::optional<QString> failure;
    bool ended = false;
};

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<NetworkThread>& instanceSlot() {
    static std::unique_ptr<NetworkThread> instance;
    return instance;
}

// The application object whose destruction stopped the thread: no new thread is started for it, since
// nothing would stop that one.
QCoreApplication*& stoppedFor() {
    static QCoreApplication* application = nullptr;
    return application;
}

// Errors Qt derives from an HTTP status: the server answered, which is an answer, not a failure.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

HttpResponse responseOf(QNetworkReply* reply, Pending& pending) {
    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) response.status = status.toInt();
    response.body = std::move(pending.body);
    if (pending.failure) {
        response.error = pending.failure;
    } else if (reply->error() != QNetworkReply::NoError &&
               !(response.status && isStatusError(reply->error()))) {
        response.error = reply->errorString();
    }
    return response;
}

// Runs on the network thread. `stopping` tells the completions of requests cut off at the end.
void start(QNetworkAccessManager& manager, Request request, const bool& stopping) {
    // A proxy could forward a loopback address anywhere.
    manager.setProxy(request.loopbackOnly ? QNetworkProxy(QNetworkProxy::NoProxy)
                                          : QNetworkProxy(QNetworkProxy::DefaultProxy));
    QNetworkRequest networkRequest(request.url);
    // Every redirect is checked against the same rules as the first address.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager.get(networkRequest);
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(request.done);

    // The cap is real time on purpose: the request is outside the process, and virtual time waits for
    // it instead of advancing, so a timer of the time source would never fire.
    if (request.timeLimit) {
        auto* cap = new QTimer(reply);
        cap->setSingleShot(true);
        QObject::connect(cap, &QTimer::timeout, reply, [reply, pending] {
            pending->failure = QStringLiteral("The request timed out.");
            reply->abort();
        });
        cap->start(std::chrono::milliseconds(std::llround(*request.timeLimit * 1000.0)));
    }

    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, pending] {
        pending->body += reply->read(kMaxBodyBytes + 1 - pending->body.size());
        if (pending->body.size() > kMaxBodyBytes) {
            pending->failure = QStringLiteral("The answer is too large.");
            reply->abort();
        }
    });
    const bool loopbackOnly = request.loopbackOnly;
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, pending, loopbackOnly](const QUrl& to) {
                         const QUrl target = reply->url().resolved(to);
                         if (auto refusal = redirectRefusal(reply->url(), target, loopbackOnly)) {
                             pending->failure = *refusal;
                             reply->abort();
                         } else {
                             Q_EMIT reply->redirectAllowed();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, pending, &stopping] {
        if (pending->ended) return;
        pending->ended = true;
        if (!pending->failure) pending->body += reply->read(kMaxBodyBytes + 1 - pending->body.size());
        if (pending->body.size() > kMaxBodyBytes)
            pending->failure = QStringLiteral("The answer is too large.");
        const HttpResponse response = responseOf(reply, *pending);
        reply->deleteLater();
        pending->done(response, stopping);
    });
}

}  // namespace

struct NetworkThread::Shared {
    std::mutex mutex;
    std::deque<Request> queue;
    bool stop = false;
    // Set as the thread's last work, so that the end of the thread is a hand-over the sanitizer sees
    // (QThread::wait synchronises inside Qt, out of its sight).
    bool finished = false;
    std::condition_variable ended;
    int wakeFd = -1;
    QThread* thread = nullptr;

    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    void run() {
        serve();
        std::lock_guard lock(mutex);
        finished = true;
        ended.notify_all();
    }

    void serve() {
        bool stopping = false;  // outlives the manager, whose replies' completions read it
        QNetworkAccessManager manager;
        QEventLoop loop;
        QSocketNotifier notifier(static_cast<qintptr>(wakeFd), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
            std::deque<Request> taken;
            {
                std::lock_guard lock(mutex);
                taken.swap(queue);
                stopping = stop;
            }
            if (stopping) {
                // What is in flight ends as cancelled; what never started is dropped the same way.
                for (QNetworkReply* reply : manager.findChildren<QNetworkReply*>()) reply->abort();
                for (Request& request : taken) request.done(HttpResponse{}, true);
                loop.quit();
                return;
            }
            for (Request& request : taken) start(manager, std::move(request), stopping);
        });
        loop.exec();
    }
};

NetworkThread* NetworkThread::shared() {
    std::lock_guard lock(instanceMutex());
    std::unique_ptr<NetworkThread>& instance = instanceSlot();
    QCoreApplication* application = QCoreApplication::instance();
    if (!instance && application && application != stoppedFor()) {
        instance.reset(new NetworkThread());
        if (!instance->state->thread) {
            instance.reset();
            return nullptr;
        }
        qAddPostRoutine([] {
            std::unique_ptr<NetworkThread> stopping;
            {
                std::lock_guard lock(instanceMutex());
                stopping = std::move(instanceSlot());
                stoppedFor() = QCoreApplication::instance();
            }
        });
    }
    return instance.get();
}

NetworkThread::NetworkThread() : state(std::make_shared<Shared>()) {
    state->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (state->wakeFd < 0) return;  // no thread: shared() answers nothing
    std::shared_ptr<Shared> shared = state;
    state->thread = QThread::create([shared] { shared->run(); });
    state->thread->setObjectName(QStringLiteral("brisel-http"));
    state->thread->start();
}

NetworkThread::~NetworkThread() {
    if (!state->thread) return;
    {
        std::lock_guard lock(state->mutex);
        state->stop = true;
    }
    state->wake();
    {
        std::unique_lock lock(state->mutex);
        state->ended.wait(lock, [this] { return state->finished; });
    }
    state->thread->wait();
    delete state->thread;
    ::close(state->wakeFd);
}

void NetworkThread::submit(const QUrl& url, std::optional<double> timeLimit, bool loopbackOnly, Done done) {
    {
        std::lock_guard lock(state->mutex);
        state->queue.push_back(Request{url, timeLimit, loopbackOnly, std::move(done)});
    }
    state->wake();
}

}  // namespace platform::http
