#pragma once
// The forecast request of the weather service and the reading of its JSON answer: the request address
// for a coordinate below a base address, and the four values taken from an answer.

#include "platform/api/Location.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace weatherForecast {

// The answer's values; each is absent when its key is missing or holds a value of another kind.
struct Forecast {
    std::optional<double> temperature;
    std::optional<qint64> code;
    std::optional<double> maximum;
    std::optional<double> minimum;
};

// `base` (scheme and host, and a path if any) with "/v1/forecast" appended to its path and the six query
// items as the whole query; absent when `base` is no absolute http or https address with a host.
std::optional<QUrl> requestUrl(const QString& base, const platform::Coordinate& coordinate);

// A coordinate with exactly three decimals, a point as separator and the sign kept ("-0.000").
QString formatDegrees(double degrees);

// Absent when the body is no JSON or its top level is no object.
std::optional<Forecast> parseAnswer(const QByteArray& body);

}  // namespace weatherForecast
