/*
 * Turns a JSON description of a desktop into a Scenario, or into one message that names the field
 * at fault. loadScenarioFile reads the bytes and parseScenario parses them; readScenario then
 * walks the tree through one reader function per kind of object. Each reader wraps its object in
 * Fields, asks for the keys it knows and ends with finish, which turns away the rest. The first
 * fault throws a Refusal that unwinds all readers to parseScenario, so no half-read scenario gets
 * out.
 */
#include "platform/desktop/Scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace platform::desktop {

namespace {

// A path in Qt's resource system, so these files are compiled into the program and need no place
// on disk.
const QString kBuiltInScenarios = QStringLiteral(":/resources/scenarios");

// A refusal carries the message out of the nested readers; it never leaves this file.
struct Refusal {
    // Already starts with the path of the field, as in "displays[0].width: is required".
    QString message;
};

// Never returns, which is why readers can go on after a failed check without an else, and why
// choice may end without a return value.
[[noreturn]] void refuse(const QString& path, const QString& what) {
    throw Refusal{path + QStringLiteral(": ") + what};
}

// Extends a path by a key. The root's path is empty and adds no dot, so a top-level key reads
// "clock" and a nested one "clock.start".
QString at(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}
// Extends a path by a list index, counted from zero: "applications[0].items[2]" is the third item
// of the first application.
QString at(const QString& path, qsizetype index) {
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// An object whose fields are read one by one; `finish` refuses the fields that no reader asked for.
class Fields {
public:
    // Refuses anything but an object at once, so the other methods can rely on jsonObject. The
    // root has an empty path and is called "scenario" in the message.
    Fields(const QJsonValue& value, QString path) : fieldPath(std::move(path)) {
        if (!value.isObject())
            refuse(fieldPath.isEmpty() ? QStringLiteral("scenario") : fieldPath,
                   QStringLiteral("expected an object"));
        jsonObject = value.toObject();
    }

    // Asking for a key also marks it as known, even when it is absent. A key that is asked for on
    // one branch only is therefore an unknown field on the others.
    bool has(const QString& key) {
        knownKeys.insert(key);
        return jsonObject.contains(key);
    }
    QJsonValue value(const QString& key) {
        knownKeys.insert(key);
        return jsonObject.value(key);
    }
    QString path(const QString& key) const { return at(fieldPath, key); }

    // The fallback is returned as it is, without being held to min and max. A key that is present
    // with null does not count as absent: it is refused as not being a number.
    double number(const QString& key, double fallback, double min, double max) {
        if (!has(key)) return fallback;
        return checkedNumber(value(key), path(key), min, max);
    }
    std::optional<double> optionalNumber(const QString& key, double min, double max) {
        if (!has(key)) return std::nullopt;
        return checkedNumber(value(key), path(key), min, max);
    }
    qint64 integer(const QString& key, qint64 fallback, qint64 min, qint64 max) {
        if (!has(key)) return fallback;
        return checkedInteger(value(key), path(key), min, max);
    }
    bool boolean(const QString& key, bool fallback) {
        if (!has(key)) return fallback;
        const QJsonValue v = value(key);
        if (!v.isBool()) refuse(path(key), QStringLiteral("expected true or false"));
        return v.toBool();
    }
    // Keeps an absent text (no value) apart from an empty one. Callers that don't need the
    // difference fold both into an empty string with value_or.
    std::optional<QString> text(const QString& key) {
        if (!has(key)) return std::nullopt;
        const QJsonValue v = value(key);
        if (!v.isString()) refuse(path(key), QStringLiteral("expected a text"));
        return v.toString();
    }
    // Demands only that the key is there with a text; an empty text passes, and a caller that
    // can't use one must check for it.
    QString requiredText(const QString& key) {
        if (!has(key)) refuse(path(key), QStringLiteral("is required"));
        return *text(key);
    }
    // Maps a text to one of the listed options. The names are collected during the search, so a
    // value that matches none, or is no text at all, has seen the full list by the end: "dim" as
    // appearance gives: appearance: expected one of "light", "dark".
    template <class E>
    E choice(const QString& key, E fallback, const std::vector<std::pair<const char*, E>>& options) {
        if (!has(key)) return fallback;
        const QJsonValue v = value(key);
        QStringList names;
        for (const auto& [name, option] : options) {
            names << QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
            if (v.isString() && v.toString() == QLatin1String(name)) return option;
        }
        refuse(path(key), QStringLiteral("expected one of ") + names.join(QStringLiteral(", ")));
    }
    // An absent list comes back empty, so callers can loop over it directly. Where absent and
    // empty differ, as for an item's actions, the caller asks has first.
    QJsonArray list(const QString& key) {
        if (!has(key)) return {};
        const QJsonValue v = value(key);
        if (!v.isArray()) refuse(path(key), QStringLiteral("expected a list"));
        return v.toArray();
    }

    // Must be called after the last read, because a key not yet asked for counts as unknown. This
    // is how a misspelt optional field such as "widht" gets reported instead of quietly giving the
    // fallback.
    void finish() const {
        for (auto it = jsonObject.begin(); it != jsonObject.end(); ++it) {
            if (!knownKeys.contains(it.key()))
                refuse(at(fieldPath, it.key()), QStringLiteral("unknown field"));
        }
    }

    // Both limits are allowed values. It is static so that list elements and values with a special
    // null case, which have no key lookup of their own, get the same check and message.
    static double checkedNumber(const QJsonValue& v, const QString& path, double min, double max) {
        if (!v.isDouble()) refuse(path, QStringLiteral("expected a number"));
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < min || d > max) {
            refuse(path, QStringLiteral("out of range (%1 to %2)").arg(min).arg(max));
        }
        return d;
    }
    // JSON numbers arrive as doubles, so wholeness is tested on the double: 3.0 passes and 3.5 is
    // refused.
    static qint64 checkedInteger(const QJsonValue& v, const QString& path, qint64 min, qint64 max) {
        if (!v.isDouble()) refuse(path, QStringLiteral("expected a number"));
        const double d = v.toDouble();
        if (d != std::floor(d)) refuse(path, QStringLiteral("expected a whole number"));
        // Has to come before the cast, since converting a double that doesn't fit the integer type
        // is undefined in C++.
        if (d < double(min) || d > double(max))
            refuse(path, QStringLiteral("out of range (%1 to %2)").arg(min).arg(max));
        return qint64(d);
    }

private:
    QString fieldPath;
    QJsonObject jsonObject;
    QSet<QString> knownKeys;
};

// The limit for coordinates and sizes in global space, in either direction; it fits in a 32-bit
// integer.
constexpr double kHuge = 1e9;

DisplayConfig readDisplay(const QJsonValue& value, const QString& path) {
    Fields f(value, path);
    DisplayConfig d;
    // Checked here because number would accept a missing key and return the 0 passed below, which
    // is outside its own range.
    if (!f.has(QStringLiteral("width")))
        refuse(f.path(QStringLiteral("width")), QStringLiteral("is required"));
    if (!f.has(QStringLiteral("height")))
        refuse(f.path(QStringLiteral("height")), QStringLiteral("is required"));
    // Width and height are read first because they limit later fields: with a height of 900 a
    // reservedTop of 901 is refused.
    d.width = f.number(QStringLiteral("width"), 0, 1, 100000);
    d.height = f.number(QStringLiteral("height"), 0, 1, 100000);
    d.menuBarHeight = f.number(QStringLiteral("menuBarHeight"), 24, 1, 40);
    // Stays without a value when absent, which is different from a given 0.
    d.reservedTop = f.optionalNumber(QStringLiteral("reservedTop"), 0, d.height);
    d.appMenuWidth = f.number(QStringLiteral("appMenuWidth"), 320, 0, d.width);
    d.x = f.number(QStringLiteral("x"), 0, -kHuge, kHuge);
    d.y = f.number(QStringLiteral("y"), 0, -kHuge, kHuge);
    f.finish();
    return d;
}

// A prompt that the scenario doesn't mention is ignored, neither granted nor denied.
PromptAnswer readPrompt(Fields& f, const QString& key) {
    return f.choice<PromptAnswer>(
        key, PromptAnswer::Ignore,
        {{"grant", PromptAnswer::Grant}, {"deny", PromptAnswer::Deny}, {"ignore", PromptAnswer::Ignore}});
}

// Permissions left out of the object count as granted; a scenario names those it wants to
// withhold.
PermissionsConfig readPermissions(const QJsonValue& value, const QString& path) {
    Fields f(value, path);
    PermissionsConfig p;
    p.screenRecording = f.boolean(QStringLiteral("screenRecording"), true);
    p.accessibility = f.boolean(QStringLiteral("accessibility"), true);
    p.location = f.choice<LocationAuthorization>(
        QStringLiteral("location"), LocationAuthorization::AuthorizedAlways,
        {{"notDetermined", LocationAuthorization::NotDetermined},
         {"restricted", LocationAuthorization::Restricted},
         {"denied", LocationAuthorization::Denied},
         {"authorizedAlways", LocationAuthorization::AuthorizedAlways},
         {"authorizedWhenInUse", LocationAuthorization::AuthorizedWhenInUse}});
    // The nested object has its own Fields with its own known keys, so it needs its own finish;
    // the outer one only checks that "prompts" itself is known. Without the key the prompt members
    // keep the defaults of PermissionsConfig.
    if (f.has(QStringLiteral("prompts"))) {
        Fields prompts(f.value(QStringLiteral("prompts")), f.path(QStringLiteral("prompts")));
        p.screenRecordingPrompt = readPrompt(prompts, QStringLiteral("screenRecording"));
        p.accessibilityPrompt = readPrompt(prompts, QStringLiteral("accessibility"));
        p.locationPrompt = readPrompt(prompts, QStringLiteral("location"));
        p.locationGrantAs = prompts.choice<LocationAuthorization>(
            QStringLiteral("locationGrantAs"), LocationAuthorization::AuthorizedAlways,
            {{"always", LocationAuthorization::AuthorizedAlways},
             {"whenInUse", LocationAuthorization::AuthorizedWhenInUse}});
        prompts.finish();
    }
    f.finish();
    return p;
}

// Missing names become empty strings, while activationError stays optional, so an empty error text
// is still a given error.
FrameworkConfig readFramework(const QJsonValue& value, const QString& path) {
    Fields f(value, path);
    FrameworkConfig fw;
    fw.present = f.boolean(QStringLiteral("present"), false);
    fw.missingClass = f.text(QStringLiteral("missingClass")).value_or(QString());
    fw.missingSelector = f.text(QStringLiteral("missingSelector")).value_or(QString());
    fw.configurationFails = f.boolean(QStringLiteral("configurationFails"), false);
    fw.activationError = f.text(QStringLiteral("activationError"));
    fw.activationDelay = f.number(QStringLiteral("activationDelay"), 0.05, 0, 3600);
    fw.completeOutOfOrder = f.boolean(QStringLiteral("completeOutOfOrder"), false);
    f.finish();
    return fw;
}

LocationConfig readLocation(const QJsonValue& value, const QString& path) {
    Fields f(value, path);
    LocationConfig l;
    l.latitude = f.optionalNumber(QStringLiteral("latitude"), -90, 90);
    l.longitude = f.optionalNumber(QStringLiteral("longitude"), -180, 180);
    // Coordinates come as a pair or not at all. The path names the absent one: with only a
    // latitude given the message is about "location.longitude".
    if (l.latitude.has_value() != l.longitude.has_value()) {
        refuse(f.path(l.latitude ? QStringLiteral("longitude") : QStringLiteral("latitude")),
               QStringLiteral("is required with the other coordinate"));
    }
    l.error = f.text(QStringLiteral("error"));
    l.delay = f.number(QStringLiteral("delay"), 0.2, 0, 3600);
    if (f.has(QStringLiteral("placemark"))) {
        const QJsonValue v = f.value(QStringLiteral("placemark"));
        // An explicit null has the same effect as leaving the key out. An empty object is
        // different: it gives a placemark whose parts are all unset.
        if (!v.isNull()) {
            Fields p(v, f.path(QStringLiteral("placemark")));
            Placemark placemark;
            placemark.locality = p.text(QStringLiteral("locality"));
            placemark.subAdministrativeArea = p.text(QStringLiteral("subAdministrativeArea"));
            placemark.administrativeArea = p.text(QStringLiteral("administrativeArea"));
            p.finish();
            l.placemark = placemark;
        }
    }
    f.finish();
    return l;
}

// The text "host" gives no value, and an object gives fixed figures, with 0 for each figure left
// out except the battery.
std::optional<FixedFiguresConfig> readHostStatistics(const QJsonValue& value, const QString& path) {
    if (value.isString()) {
        if (value.toString() == QLatin1String("host")) return std::nullopt;
        refuse(path, QStringLiteral("expected \"host\" or fixed figures"));
    }
    if (!value.isObject()) refuse(path, QStringLiteral("expected \"host\" or fixed figures"));
    Fields f(value, path);
    FixedFiguresConfig figures;
    figures.cpu = f.number(QStringLiteral("cpu"), 0, 0, 100);
    figures.ram = f.number(QStringLiteral("ram"), 0, 0, 100);
    figures.disk = f.number(QStringLiteral("disk"), 0, 0, 100);
    // Three cases: a missing key means a full battery (100), null leaves the member as
    // FixedFiguresConfig starts it, and a number from 0 to 100 is taken. The key is read by hand
    // because number would refuse null.
    if (f.has(QStringLiteral("battery"))) {
        const QJsonValue battery = f.value(QStringLiteral("battery"));
        if (!battery.isNull())
            figures.battery = Fields::checkedNumber(battery, f.path(QStringLiteral("battery")), 0, 100);
    } else {
        figures.battery = 100;
    }
    figures.netDown = f.number(QStringLiteral("netDown"), 0, 0, 1e15);
    figures.netUp = f.number(QStringLiteral("netUp"), 0, 0, 1e15);
    f.finish();
    return figures;
}

// Absent gives no value, while a text that Qt can't read as a colour is refused. Qt also accepts
// colour names such as "red".
std::optional<QColor> readColor(Fields& f, const QString& key) {
    const auto text = f.text(key);
    if (!text) return std::nullopt;
    const QColor color = QColor::fromString(*text);
    if (!color.isValid()) refuse(f.path(key), QStringLiteral("expected a colour such as \"#ff8800\""));
    return color;
}

// Hands the JSON value on unchecked and of whatever type, so a scenario can give an attribute a
// number or null where a text would be usual. An absent key gives no value, which differs from a
// given null.
std::optional<QJsonValue> readAttribute(Fields& f, const QString& key) {
    if (!f.has(key)) return std::nullopt;
    return f.value(key);
}

ItemConfig readItem(const QJsonValue& value, const QString& path, const QString& appName) {
    Fields f(value, path);
    ItemConfig item;
    item.name = f.text(QStringLiteral("name")).value_or(QStringLiteral("Item-0"));
    item.width = f.number(QStringLiteral("width"), 22, 0, 100000);
    item.fixed = f.boolean(QStringLiteral("fixed"), false);
    if (f.has(QStringLiteral("systemItem")))
        item.systemItem = int(f.integer(QStringLiteral("systemItem"), 0, 0, 63));
    // The flag records that the position was written down, since a given 0 can't be told from a
    // default by its value. readScenario places the items without it.
    if (f.has(QStringLiteral("position"))) {
        item.position = f.number(QStringLiteral("position"), 0, -kHuge, kHuge);
        item.positionGiven = true;
    }
    item.symbol = f.text(QStringLiteral("symbol")).value_or(QString());
    item.text = f.text(QStringLiteral("text")).value_or(QString());
    item.color = readColor(f, QStringLiteral("color"));
    item.title = readAttribute(f, QStringLiteral("title"));
    item.description = readAttribute(f, QStringLiteral("description"));
    item.help = readAttribute(f, QStringLiteral("help"));
    // The range 0 to 0 lets only the number 0 through, and it switches answersPid off. Any other
    // number is refused as out of range.
    if (f.has(QStringLiteral("pid"))) {
        if (f.integer(QStringLiteral("pid"), 0, 0, 0) == 0) item.answersPid = false;
    }
    // A given list replaces the default actions instead of adding to them, so [] leaves the item
    // with none.
    if (f.has(QStringLiteral("actions"))) {
        item.actions.clear();
        const QJsonArray actions = f.list(QStringLiteral("actions"));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (!actions[i].isString())
                refuse(at(f.path(QStringLiteral("actions")), i), QStringLiteral("expected a text"));
            item.actions << actions[i].toString();
        }
    }
    // The number is cast without being compared with known codes, so a scenario can return any
    // status in this range.
    item.actionStatus = static_cast<AXError>(f.integer(QStringLiteral("actionStatus"), 0, -100000, 100000));
    item.picture = f.boolean(QStringLiteral("picture"), true);
    if (f.has(QStringLiteral("menu"))) {
        QStringList titles;
        const QJsonArray menu = f.list(QStringLiteral("menu"));
        for (qsizetype i = 0; i < menu.size(); ++i) {
            if (!menu[i].isString())
                refuse(at(f.path(QStringLiteral("menu")), i), QStringLiteral("expected a text"));
            titles << menu[i].toString();
        }
        item.menu = titles;
    }
    item.appearsAfter = f.number(QStringLiteral("appearsAfter"), 0, 0, 86400);
    f.finish();
    (void)appName;
    return item;
}

ApplicationConfig readApplication(const QJsonValue& value, const QString& path) {
    Fields f(value, path);
    ApplicationConfig app;
    app.name = f.requiredText(QStringLiteral("name"));
    // requiredText lets an empty text pass, so it is refused here.
    if (app.name.isEmpty()) refuse(f.path(QStringLiteral("name")), QStringLiteral("must not be empty"));
    if (app.name == QLatin1String("Brisel"))
        refuse(f.path(QStringLiteral("name")), QStringLiteral("is the program's own name"));
    app.bundleId = f.text(QStringLiteral("bundleId"));
    app.localizedName = f.text(QStringLiteral("localizedName"));
    // The upper limit is the largest qint32, so the cast keeps the value; 0 and negative ids are
    // refused.
    if (f.has(QStringLiteral("pid"))) app.pid = qint32(f.integer(QStringLiteral("pid"), 0, 1, 0x7fffffff));
    app.policy = f.choice<ActivationPolicy>(QStringLiteral("policy"), ActivationPolicy::Regular,
                                            {{"regular", ActivationPolicy::Regular},
                                             {"accessory", ActivationPolicy::Accessory},
                                             {"prohibited", ActivationPolicy::Prohibited}});
    app.running = f.boolean(QStringLiteral("running"), true);
    app.responsive = f.boolean(QStringLiteral("responsive"), true);
    app.icon = f.text(QStringLiteral("icon")).value_or(QString());
    app.extrasMenuBar =
        f.choice<ExtrasMenuBarKind>(QStringLiteral("extrasMenuBar"), ExtrasMenuBarKind::Normal,
                                    {{"normal", ExtrasMenuBarKind::Normal},
                                     {"missing", ExtrasMenuBarKind::Missing},
                                     {"wrongKind", ExtrasMenuBarKind::WrongKind}});
    const QJsonArray items = f.list(QStringLiteral("items"));
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Passing the full path down lets a fault deep inside name its place, as in
        // "applications[1].items[0].color".
        app.items.push_back(readItem(items[i], at(f.path(QStringLiteral("items")), i), app.name));
    }
    f.finish();
    return app;
}

WindowConfig readWindow(const QJsonValue& value, const QString& path) {
    Fields f(value, path);
    WindowConfig w;
    // A raw window stands alone. No other key has been asked for when finish runs, so "raw" next
    // to "layer" is refused as an unknown field.
    if (f.has(QStringLiteral("raw"))) {
        const QJsonValue raw = f.value(QStringLiteral("raw"));
        if (!raw.isObject()) refuse(f.path(QStringLiteral("raw")), QStringLiteral("expected an object"));
        w.raw = raw.toObject();
        f.finish();
        return w;
    }
    // The limits are those of a signed 32-bit integer. The pid below has the same ones and, unlike
    // an application's, may be zero or negative.
    w.layer = f.integer(QStringLiteral("layer"), 0, -2147483648LL, 2147483647LL);
    w.owner = f.text(QStringLiteral("owner"));
    w.name = f.text(QStringLiteral("name"));
    if (f.has(QStringLiteral("pid")))
        w.pid = qint32(f.integer(QStringLiteral("pid"), 0, -2147483648LL, 2147483647LL));
    if (f.has(QStringLiteral("bounds"))) {
        const QJsonArray bounds = f.list(QStringLiteral("bounds"));
        const QString boundsPath = f.path(QStringLiteral("bounds"));
        if (bounds.size() != 4) refuse(boundsPath, QStringLiteral("expected [x, y, width, height]"));
        double b[4];
        for (int i = 0; i < 4; ++i) {
            // The first two numbers may be negative, for windows left of or above the origin, but
            // a size may not: [-100, 0, 50, 20] passes, while [0, 0, -1, 5] is refused at
            // "bounds[2]".
            b[i] = Fields::checkedNumber(bounds[i], at(boundsPath, i), i < 2 ? -kHuge : 0, kHuge);
        }
        w.bounds = QRectF(b[0], b[1], b[2], b[3]);
    }
    w.onScreen = f.boolean(QStringLiteral("onScreen"), true);
    w.desktopElement = f.boolean(QStringLiteral("desktopElement"), false);
    f.finish();
    return w;
}

// Reads the sections in a fixed order, so with several faults the first in this order is reported.
// Sections left out keep the defaults that Scenario starts with.
Scenario readScenario(const QJsonValue& root) {
    Fields f(root, QString());
    Scenario s;
    // A given list replaces the default displays completely. It must not be empty, or the scenario
    // would be left without a display.
    if (f.has(QStringLiteral("displays"))) {
        s.displays.clear();
        const QJsonArray displays = f.list(QStringLiteral("displays"));
        if (displays.isEmpty())
            refuse(QStringLiteral("displays"), QStringLiteral("expected at least one display"));
        for (qsizetype i = 0; i < displays.size(); ++i)
            s.displays.push_back(readDisplay(displays[i], at(QStringLiteral("displays"), i)));
    }
    s.dark = f.choice<bool>(QStringLiteral("appearance"), false, {{"light", false}, {"dark", true}});
    if (f.has(QStringLiteral("clock"))) {
        Fields clock(f.value(QStringLiteral("clock")), QStringLiteral("clock"));
        if (const auto start = clock.text(QStringLiteral("start"))) {
            // Fractions of a second are accepted. Qt takes a time without "Z" or an offset as
            // local time, so such a start depends on the machine's time zone.
            const QDateTime instant = QDateTime::fromString(*start, Qt::ISODateWithMs);
            if (!instant.isValid())
                refuse(QStringLiteral("clock.start"), QStringLiteral("expected an ISO 8601 instant"));
            s.clockStart = instant;
        }
        clock.finish();
    }
    if (f.has(QStringLiteral("permissions")))
        s.permissions =
            readPermissions(f.value(QStringLiteral("permissions")), QStringLiteral("permissions"));
    if (f.has(QStringLiteral("privateFramework"))) {
        s.privateFramework =
            readFramework(f.value(QStringLiteral("privateFramework")), QStringLiteral("privateFramework"));
    }
    if (f.has(QStringLiteral("location")))
        s.location = readLocation(f.value(QStringLiteral("location")), QStringLiteral("location"));
    if (const auto url = f.text(QStringLiteral("weatherBaseUrl"))) {
        // A valid URL alone isn't enough: "localhost:8080" parses with "localhost" as the scheme
        // and no host, so both parts are asked for. The text is stored as written, not in the
        // parsed form.
        const QUrl parsed(*url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty()) {
            refuse(QStringLiteral("weatherBaseUrl"),
                   QStringLiteral("expected an address such as \"http://127.0.0.1:8080\""));
        }
        s.weatherBaseUrl = *url;
    }
    if (f.has(QStringLiteral("hostStatistics"))) {
        s.hostStatistics =
            readHostStatistics(f.value(QStringLiteral("hostStatistics")), QStringLiteral("hostStatistics"));
    }
    const QJsonArray installed = f.list(QStringLiteral("installedApplications"));
    for (qsizetype i = 0; i < installed.size(); ++i) {
        Fields a(installed[i], at(QStringLiteral("installedApplications"), i));
        InstalledApplicationConfig app;
        app.bundleId = a.requiredText(QStringLiteral("bundleId"));
        // Without a name the bundle identifier stands in for it.
        app.name = a.text(QStringLiteral("name")).value_or(app.bundleId);
        a.finish();
        s.installedApplications.push_back(app);
    }
    const QJsonArray apps = f.list(QStringLiteral("applications"));
    QSet<QString> names;
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const QString path = at(QStringLiteral("applications"), i);
        ApplicationConfig app = readApplication(apps[i], path);
        // Names must be unique across the list, and the later entry is blamed: if entries 0 and 3
        // share a name, the path is "applications[3].name".
        if (names.contains(app.name))
            refuse(path + QStringLiteral(".name"), QStringLiteral("another application has this name"));
        names.insert(app.name);
        s.applications.push_back(std::move(app));
    }
    const QJsonArray windows = f.list(QStringLiteral("windows"));
    for (qsizetype i = 0; i < windows.size(); ++i)
        s.windows.push_back(readWindow(windows[i], at(QStringLiteral("windows"), i)));
    f.finish();

    // Items without a position stand left of the program's first-run positions (0, 32, 64).
    double next = 100;
    // One counter runs through all applications in file order: three unplaced items get 100, 130
    // and 160, even when they belong to different applications. Fixed items and those with a
    // position are skipped and use up no step. This has to wait until all applications are read.
    for (auto& app : s.applications) {
        for (auto& item : app.items) {
            if (item.positionGiven || item.fixed) continue;
            item.position = next;
            next += 30;
        }
    }
    return s;
}

}  // namespace

// On failure returns no value and, if error isn't null, puts one message there; on success error
// is left untouched.
std::optional<Scenario> parseScenario(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const int line = int(json.left(parseError.offset).count('\n')) + 1;
        if (error) *error = QStringLiteral("line %1: %2").arg(line).arg(parseError.errorString());
        return std::nullopt;
    }
    try {
        // An array at the root is passed on as well, so that Fields refuses it with the usual
        // message, "scenario: expected an object".
        return readScenario(document.isObject() ? QJsonValue(document.object())
                                                : QJsonValue(document.array()));
    } catch (const Refusal& refusal) {
        if (error) *error = refusal.message;
        return std::nullopt;
    }
}

std::optional<Scenario> loadScenarioFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    auto scenario = parseScenario(file.readAll(), error);
    // The scenario is named after its file, with only the last extension removed: "two.bars.json"
    // gives "two.bars".
    if (scenario) scenario->name = QFileInfo(path).completeBaseName();
    if (!scenario && error) *error = QFileInfo(path).fileName() + QStringLiteral(": ") + *error;
    return scenario;
}

// Lists the names without ".json", the form that scenarioFile compares against.
QStringList builtInScenarioNames() {
    QStringList names;
    for (const QString& file : QDir(kBuiltInScenarios).entryList({QStringLiteral("*.json")}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    return names;
}

// Resolves what a person typed into a path to open. Anything with a slash, or that exists on disk,
// is taken as a file and wins over a built-in scenario of the same name.
QString scenarioFile(const QString& fileOrName) {
    if (fileOrName.contains(u'/') || QFileInfo::exists(fileOrName)) return fileOrName;
    // Removes the five characters of ".json", so "default" and "default.json" find the same
    // built-in scenario.
    const QString name = fileOrName.endsWith(QStringLiteral(".json")) ? fileOrName.chopped(5) : fileOrName;
    // An unknown name is returned unchanged, so the error from opening it shows the name as it was
    // typed.
    if (!builtInScenarioNames().contains(name)) return fileOrName;
    return kBuiltInScenarios + u'/' + name + QStringLiteral(".json");
}

// Either returns a scenario or ends the program: qFatal does not return, so the value is there
// when it is dereferenced below.
Scenario defaultScenario() {
    QString error;
    auto scenario = loadScenarioFile(scenarioFile(QStringLiteral("default")), &error);
    if (!scenario) {
        // The file is part of the program; a fault in it is a build fault.
        qFatal("built-in desktop does not load: %s", qPrintable(error));
    }
    scenario->name = QStringLiteral("default");
    return *scenario;
}

}  // namespace platform::desktop
