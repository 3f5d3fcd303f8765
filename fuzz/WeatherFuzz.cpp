// The forecast: any answer is read or refused; any base address gives a request on the base's host with
// "/v1/forecast" at the end of its path and the request's own query, or no request at all.

#include "FuzzInput.h"
#include "stats/WeatherForecast.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)weatherForecast::parseAnswer(fuzz::bytes(data, size));

    const QList<QByteArray> parts = fuzz::lines(data, size, 2);
    platform::Coordinate coordinate{0, 0};
    const QByteArray numbers = parts[1].leftJustified(16, '\0');
    std::memcpy(&coordinate.latitude, numbers.constData(), sizeof(double));
    std::memcpy(&coordinate.longitude, numbers.constData() + 8, sizeof(double));
    const QString base = QString::fromUtf8(parts[0]);
    const std::optional<QUrl> url = weatherForecast::requestUrl(base, coordinate);
    if (!url) return 0;
    const QUrl parsed(base, QUrl::StrictMode);
    QString basePath = parsed.path(QUrl::FullyEncoded);
    while (basePath.endsWith(u'/')) basePath.chop(1);
    fuzz::require(url->isValid(), "the request address is valid");
    fuzz::require(!url->host().isEmpty() && url->host() == parsed.host(),
                  "the request goes to the base's host");
    fuzz::require(url->path(QUrl::FullyEncoded) == basePath + QStringLiteral("/v1/forecast"),
                  "the path is the base's path followed by /v1/forecast");
    fuzz::require(url->query().startsWith(QStringLiteral("latitude=")) && !url->hasFragment(),
                  "the query is the request's own");
    return 0;
}
