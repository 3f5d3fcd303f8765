#include "stats/WeatherForecast.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <charconv>

namespace weatherForecast {

namespace {

std::optional<QJsonObject> objectAt(const QJsonObject& parent, const QString& key) {
    QJsonValue value = parent.value(key);
    if (!value.isObject()) return std::nullopt;
    return value.toObject();
}

std::optional<double> numberAt(const QJsonObject& parent, const QString& key) {
    QJsonValue value = parent.value(key);
    if (!value.isDouble()) return std::nullopt;
    return value.toDouble();
}

// A number with a whole value that fits a 64-bit signed integer; 3.0 counts, 3.5 does not.
std::optional<qint64> wholeNumberAt(const QJsonObject& parent, const QString& key) {
    QJsonValue value = parent.value(key);
    if (!value.isDouble()) return std::nullopt;
    // `toInteger` answers its fallback for a value that is not whole or does not fit; two different
    // fallbacks tell that apart from a real value.
    const qint64 first = value.toInteger(0);
    if (first != value.toInteger(1)) return std::nullopt;
    return first;
}

// The first element of an array that holds numbers only.
std::optional<double> firstOfNumbersAt(const QJsonObject& parent, const QString& key) {
    QJsonValue value = parent.value(key);
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array) {
        if (!element.isDouble()) return std::nullopt;
    }
    if (array.isEmpty()) return std::nullopt;
    return array.first().toDouble();
}

}  // namespace

QString formatDegrees(double degrees) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 3);
    if (result.ec != std::errc()) return QString();
    return QString::fromLatin1(text, result.ptr - text);
}

std::optional<QUrl> requestUrl(const QString& base, const platform::Coordinate& coordinate) {
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return std::nullopt;
    }
    // The path goes below the base's own path, with one slash between them; the query is the request's
    // own, and a fragment is never part of a request.
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + QStringLiteral("/v1/forecast"), QUrl::StrictMode);
    url.setFragment(QString());
    // Every value stands for itself in a query; the commas are left as they are.
    url.setQuery(QStringLiteral("latitude=") + formatDegrees(coordinate.latitude) +
                     QStringLiteral("&longitude=") + formatDegrees(coordinate.longitude) +
                     QStringLiteral("&current=temperature_2m,weather_code"
                                    "&daily=temperature_2m_max,temperature_2m_min"
                                    "&timezone=auto&forecast_days=1"),
                 QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::optional<Forecast> parseAnswer(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject top = document.object();

    Forecast forecast;
    if (auto current = objectAt(top, QStringLiteral("current"))) {
        forecast.temperature = numberAt(*current, QStringLiteral("temperature_2m"));
        forecast.code = wholeNumberAt(*current, QStringLiteral("weather_code"));
    }
    if (auto daily = objectAt(top, QStringLiteral("daily"))) {
        forecast.maximum = firstOfNumbersAt(*daily, QStringLiteral("temperature_2m_max"));
        forecast.minimum = firstOfNumbersAt(*daily, QStringLiteral("temperature_2m_min"));
    }
    return forecast;
}

}  // namespace weatherForecast
