/*
 * A refresh runs as a chain of callbacks: `refreshIfStale` asks the location manager for a
 * position, and its arrival starts a place-name lookup and a forecast request side by side. Each
 * answer is handed to the main queue and published there, unless a newer one of its kind came
 * first. The weather preference is read again before a position is asked for and before it is sent
 * out, because it may change between the steps. Only a published forecast sets `lastFetch`, so
 * after a failure anywhere the next call tries again.
 */
#include "stats/WeatherService.h"

#include "base/Preferences.h"
#include "platform/api/Defaults.h"
#include "platform/api/Http.h"
#include "platform/api/SystemLog.h"
#include "platform/api/Time.h"
#include "stats/WeatherForecast.h"

#include <QPointer>

namespace {

// The comparison is strict: an answer exactly 600.0 s old still counts as fresh.
constexpr double kFreshSeconds = 600.0;

using platform::LocationAuthorization;

}  // namespace

const QString WeatherService::baseUrlKey = QStringLiteral("weatherBaseURL");

// The instance is made at the first call, so the default address is registered and the location
// manager created only then.
WeatherService& WeatherService::shared() {
    static WeatherService instance;
    return instance;
}

WeatherService::WeatherService() {
    // The registration layer answers only while nothing is stored or given for the run (a desktop
    // scenario's address), so those stay in force.
    platform::Defaults::standard().registerDefaults(
        {{baseUrlKey, platform::Value(QStringLiteral("https://api.open-meteo.com"))}});

    // Without location services `manager` stays null and no callback is attached. `refreshIfStale`
    // then returns at its first test, and the methods that use `manager` unchecked are reached
    // only through its own callbacks.
    if (!platform::LocationServices::isInstalled()) return;
    manager = platform::LocationServices::shared().makeManager();
    // A QPointer turns null when the service is destroyed, so a callback that comes later does
    // nothing; a captured `this` would dangle.
    QPointer<WeatherService> weak(this);
    manager->onAuthorizationChange = [weak](LocationAuthorization status) {
        if (weak) weak->locationManagerDidChangeAuthorization(status);
    };
    manager->onLocation = [weak](const platform::Coordinate& location) {
        if (weak) weak->locationManagerDidUpdateLocation(location);
    };
    // A failed location request changes nothing: the published values and `lastFetch` stay as they
    // were.
    manager->onError = [](const QString&) {};
}

// The manager is held by shared pointer and may have another holder, so its callbacks are taken
// off before the service goes.
WeatherService::~WeatherService() {
    if (!manager) return;
    manager->onAuthorizationChange = nullptr;
    manager->onLocation = nullptr;
    manager->onError = nullptr;
}

// One clock over the limit is enough. If the wall clock is set back an hour, then 601 s after the
// fetch it gives -2999 s, but the monotonic 601 s still makes the answer stale.
bool WeatherService::isStale() const {
    if (!lastFetch) return true;
    const double monotonicElapsed = platform::clock::monotonic() - lastFetch->monotonic;
    const double wallElapsed = lastFetch->wall.msecsTo(platform::clock::now()) / 1000.0;
    return monotonicElapsed > kFreshSeconds || wallElapsed > kFreshSeconds;
}

bool WeatherService::weatherWanted() const { return Preferences::shared().showWeather(); }

void WeatherService::refreshIfStale() {
    if (!manager || !weatherWanted() || !isStale()) return;
    switch (manager->authorizationStatus()) {
        // Only the question is put here. If the user grants access,
        // `locationManagerDidChangeAuthorization` goes on with the location request.
        case LocationAuthorization::NotDetermined:
            manager->requestWhenInUseAuthorization();
            break;
        case LocationAuthorization::AuthorizedAlways:
        case LocationAuthorization::AuthorizedWhenInUse:
            manager->requestLocation();
            break;
        case LocationAuthorization::Restricted:
        case LocationAuthorization::Denied:
            break;
    }
}

bool WeatherService::isAuthorized(LocationAuthorization status) {
    // Access is asked for while in use; a user who grants exactly that gets the weather too.
    return status == LocationAuthorization::AuthorizedAlways ||
           status == LocationAuthorization::AuthorizedWhenInUse;
}

void WeatherService::locationManagerDidChangeAuthorization(LocationAuthorization status) {
    // The platform reports the status as soon as the manager is made, also when the service was made
    // only because the panel's view holds it: the position must not leave the machine with weather off.
    if (isAuthorized(status) && weatherWanted()) manager->requestLocation();
}

void WeatherService::locationManagerDidUpdateLocation(const platform::Coordinate& location) {
    // Weather may have been switched off while the location was on its way.
    if (!weatherWanted()) return;
    // The two requests do not wait for each other: a failed lookup keeps the old city but does not
    // hold up the forecast.
    reverseGeocode(location);
    fetch(location);
}

void WeatherService::reverseGeocode(const platform::Coordinate& location) {
    // Numbers follow the order of the requests. If lookup 2 is published before lookup 1 answers,
    // `newestGeocodePublished` is 2 and number 1 is dropped.
    const quint64 number = ++geocodesStarted;
    QPointer<WeatherService> weak(this);
    platform::LocationServices::shared().reverseGeocode(
        location, [weak, number](const std::optional<platform::Placemark>& placemark) {
            if (!placemark) return;
            // The placemark is copied into the block, which may run after the callback's reference
            // has ended. The number is compared inside the block, since the order of publishing is
            // settled only on the main queue.
            platform::mainQueue::async([weak, number, place = *placemark] {
                if (!weak || number < weak->newestGeocodePublished) return;
                weak->newestGeocodePublished = number;
                // The most local name present wins. If all three are absent, the absent name is
                // published too, so the city of an earlier position does not stay beside a new
                // one.
                std::optional<QString> name = place.locality;
                if (!name) name = place.subAdministrativeArea;
                if (!name) name = place.administrativeArea;
                weak->publish(weak->published.city, name);
            });
        });
}

void WeatherService::fetch(const platform::Coordinate& coordinate) {
    auto base = platform::Defaults::standard().stringForKey(baseUrlKey);
    if (!base) return;
    auto url = weatherForecast::requestUrl(*base, coordinate);
    if (!url) {
        // Said once for each address, not at every opening of the panel.
        if (unusableBase != *base) {
            unusableBase = *base;
            platform::systemLog(
                QStringLiteral("Brisel: the forecast address \"%1\" cannot be used").arg(*base));
        }
        return;
    }
    const quint64 number = ++fetchesStarted;
    QPointer<WeatherService> weak(this);
    platform::http::get(
        *url, [weak = std::move(weak), number](const platform::HttpResponse& response) mutable {
            // Only a successful answer counts: an error page must neither clear the day's figures nor hold
            // off the next attempt.
            if (response.error || !response.status || *response.status < 200 || *response.status > 299)
                return;
            auto forecast = weatherForecast::parseAnswer(response.body);
            if (!forecast) return;
            platform::mainQueue::async([weak = std::move(weak), number, values = *forecast] {
                if (!weak || number < weak->newestFetchPublished) return;
                WeatherService& service = *weak;
                service.newestFetchPublished = number;
                // An answer without a temperature or code leaves the previous one standing, while
                // high and low are assigned as they come, absent included.
                if (values.temperature) service.publish(service.published.temp, values.temperature);
                if (values.code) service.publish(service.published.code, values.code);
                service.publish(service.published.high, values.maximum);
                service.publish(service.published.low, values.minimum);
                // The time is taken at publishing, not at the request, so time spent on the
                // network does not count towards the 600 s.
                service.lastFetch = FetchTime{platform::clock::monotonic(), platform::clock::now()};
            });
        });
}

WeatherService::Description WeatherService::describe(std::optional<qint64> code) {
    auto row = [](const char16_t* symbol, const char16_t* text) {
        return Description{QString::fromUtf16(symbol), QString::fromUtf16(text)};
    };
    // An absent code becomes -1, which no case lists, and so falls to the default row.
    switch (code.value_or(-1)) {
        case 0:
            return row(u"sun.max.fill", u"Klar");
        case 1:
            return row(u"sun.max.fill", u"\u00DCberwiegend klar");
        case 2:
            return row(u"cloud.sun.fill", u"Teils bew\u00F6lkt");
        case 3:
            return row(u"cloud.fill", u"Bew\u00F6lkt");
        case 45:
        case 48:
            return row(u"cloud.fog.fill", u"Nebel");
        case 51:
        case 53:
        case 55:
            return row(u"cloud.drizzle.fill", u"Nieselregen");
        case 56:
        case 57:
            return row(u"cloud.sleet.fill", u"Gefrierender Niesel");
        case 61:
        case 63:
        case 65:
            return row(u"cloud.rain.fill", u"Regen");
        case 66:
        case 67:
            return row(u"cloud.sleet.fill", u"Gefrierender Regen");
        case 71:
        case 73:
        case 75:
        case 77:
            return row(u"cloud.snow.fill", u"Schnee");
        case 80:
        case 81:
        case 82:
            return row(u"cloud.heavyrain.fill", u"Schauer");
        case 85:
        case 86:
            return row(u"cloud.snow.fill", u"Schneeschauer");
        case 95:
            return row(u"cloud.bolt.fill", u"Gewitter");
        case 96:
        case 99:
            return row(u"cloud.bolt.rain.fill", u"Gewitter mit Hagel");
        default:
            // An absent code, a negative one or one the table does not list.
            return row(u"cloud.fill", u"\u2014");
    }
}
