/*
 * Checks an address, passes the request to the shared network thread and delivers the response
 * through the global queue. Early failures take that queue too, so get() does not call the
 * completion directly. The settings are atomics read during get().
 */
#include "platform/services/HttpClient.h"

#include "platform/api/Http.h"
#include "platform/api/Time.h"
#include "platform/services/HttpAddressRules.h"
#include "platform/services/NetworkThread.h"

#include <atomic>

namespace platform::http {

namespace {

std::atomic<bool> loopbackOnlyFlag{false};
// Seconds; not positive: no limit.
std::atomic<double> timeLimitSeconds{0};

void failAtOnce(std::function<void(const HttpResponse&)> completion, const QString& error) {
    HttpResponse response;
    response.error = error;
    globalQueue::async([completion = std::move(completion), response] { completion(response); });
}

}  // namespace

void setLoopbackOnly(bool loopbackOnly) { loopbackOnlyFlag.store(loopbackOnly); }

bool isLoopbackOnly() { return loopbackOnlyFlag.load(); }

void setTimeLimit(std::optional<double> seconds) { timeLimitSeconds.store(seconds.value_or(0)); }

// Zero stands for no limit: setTimeLimit(std::nullopt) stores 0, which reads back as nullopt, and
// so does -1.
std::optional<double> timeLimit() {
    const double seconds = timeLimitSeconds.load();
    return seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
}

void get(const QUrl& url, std::function<void(const HttpResponse&)> completion) {
    // Read once, so this check and the submitted request use the same rule even if the setting
    // changes in between.
    const bool loopbackOnly = isLoopbackOnly();
    if (auto refusal = requestRefusal(url, loopbackOnly)) return failAtOnce(std::move(completion), *refusal);
    NetworkThread* thread = NetworkThread::shared();
    if (!thread)
        return failAtOnce(std::move(completion),
                          QStringLiteral("HTTP is not available (no application object)."));

    // Virtual time waits while the request is out. The completion is queued before the work ends, so
    // the clock never sees a moment with neither.
    timeSource().beginExternalWork();
    thread->submit(url, timeLimit(), loopbackOnly,
                   [completion = std::move(completion)](const HttpResponse& response, bool cancelled) {
                       // A cancelled request drops its completion, but the external work must
                       // still end, or virtual time would keep waiting.
                       if (!cancelled) globalQueue::async([completion, response] { completion(response); });
                       timeSource().endExternalWork();
                   });
}

}  // namespace platform::http
