#pragma once
// Which addresses an HTTP request may go to: http and https only, loopback hosts only in scripted runs,
// and no redirect from https down to http.

#include <QString>
#include <QUrl>

#include <optional>

namespace platform::http {

bool isLoopbackHost(const QString& host);

// Why `url` may not be requested, or nothing when it may.
std::optional<QString> requestRefusal(const QUrl& url, bool loopbackOnly);
// Why a redirect from `from` to `to` may not be followed, or nothing when it may.
std::optional<QString> redirectRefusal(const QUrl& from, const QUrl& to, bool loopbackOnly);

}  // namespace platform::http
