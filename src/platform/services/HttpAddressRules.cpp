/*
 * Judges addresses by returning the text of a refusal, or nothing when the address may be used. A
 * redirect target first passes the same checks as a direct request, then the one check that needs
 * both addresses.
 */
#include "platform/services/HttpAddressRules.h"

#include <QHostAddress>

namespace platform::http {

namespace {

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    // setAddress() parses literal addresses and looks nothing up, so a name other than localhost
    // is refused here even if it resolves to 127.0.0.1.
    return address.setAddress(host) && address.isLoopback();
}

std::optional<QString> requestRefusal(const QUrl& url, bool loopbackOnly) {
    if (!url.isValid() || url.host().isEmpty()) return QStringLiteral("Not a valid web address.");
    if (!isWebScheme(url.scheme().toLower())) {
        return QStringLiteral("Unsupported address scheme \"%1\".").arg(url.scheme());
    }
    if (loopbackOnly && !isLoopbackHost(url.host())) {
        return QStringLiteral("The host %1 is not reached in a scripted run.").arg(url.host());
    }
    return std::nullopt;
}

std::optional<QString> redirectRefusal(const QUrl& from, const QUrl& to, bool loopbackOnly) {
    if (auto refusal = requestRefusal(to, loopbackOnly))
        return QStringLiteral("Redirect refused: ") + *refusal;
    // Going from http up to https passes; the downgrade is refused even between loopback hosts.
    if (from.scheme().toLower() == QLatin1String("https") && to.scheme().toLower() == QLatin1String("http")) {
        return QStringLiteral("Redirect refused: from https to http.");
    }
    return std::nullopt;
}

}  // namespace platform::http
