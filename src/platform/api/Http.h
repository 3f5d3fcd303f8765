#pragma once
// HTTP GET over Qt Network with TLS verified. The completion runs on a background thread.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {

struct HttpResponse {
    std::optional<int> status;  // absent when no answer came
    QByteArray body;
    std::optional<QString> error;  // set when the request failed (no connection, time-out, TLS)
};

namespace http {
void get(const QUrl& url, std::function<void(const HttpResponse&)> completion);
}  // namespace http

}  // namespace platform
