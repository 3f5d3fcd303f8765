#pragma once
// The local weather for the panel's weather header: on request it finds the machine's location once,
// names the place by reverse geocoding and fetches the current temperature and weather code and
// today's high and low from the forecast service. Every assignment to a published value emits
// `changed()` on the main thread. `describe` turns a weather code into a symbol and a fixed German text.

#include "platform/api/Location.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class WeatherService : public QObject {
    Q_OBJECT

public:
    struct Description {
        QString symbol;  // a system symbol name
        QString text;    // fixed German text, never localised
    };

    // The defaults key of the forecast service's base address (scheme and host).
    static const QString baseUrlKey;

    static WeatherService& shared();

    // The product uses `shared()`; separate instances are for tests. Needs the location services.
    WeatherService();
    ~WeatherService() override;

    // Starts a refresh when more than 600 s have passed since the last accepted answer, and only while
    // the weather is switched on in the preferences. Returns at once. Main thread.
    void refreshIfStale();

    static Description describe(std::optional<qint64> code);

    std::optional<QString> city() const { return published.city; }
    std::optional<double> temp() const { return published.temp; }
    std::optional<double> high() const { return published.high; }
    std::optional<double> low() const { return published.low; }
    std::optional<qint64> code() const { return published.code; }

Q_SIGNALS:
    void changed();

private:
    struct Published {
        std::optional<QString> city;
        std::optional<double> temp;
        std::optional<double> high;
        std::optional<double> low;
        std::optional<qint64> code;
    };

    // When the last accepted answer was published, on both clocks: the monotonic one does not stop when
    // the wall clock is set back, the wall clock goes on while the machine sleeps.
    struct FetchTime {
        double monotonic = 0;
        QDateTime wall;
    };

    static bool isAuthorized(platform::LocationAuthorization status);
    bool isStale() const;
    bool weatherWanted() const;
    void locationManagerDidChangeAuthorization(platform::LocationAuthorization status);
    void locationManagerDidUpdateLocation(const platform::Coordinate& location);
    void reverseGeocode(const platform::Coordinate& location);
    void fetch(const platform::Coordinate& coordinate);

    template <class T>
    void publish(T& field, const T& value) {
        field = value;
        Q_EMIT changed();
    }

    Published published;
    std::shared_ptr<platform::LocationManager> manager;
    std::optional<FetchTime> lastFetch;   // absent: never, as if in the distant past
    std::optional<QString> unusableBase;  // the last base address that was logged as unusable

    // Answers may come back in another order than their requests went out; one older than an answer
    // already published is dropped, so that an old position or forecast never replaces a newer one.
    quint64 geocodesStarted = 0;
    quint64 newestGeocodePublished = 0;
    quint64 fetchesStarted = 0;
    quint64 newestFetchPublished = 0;
};
