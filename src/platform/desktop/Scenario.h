#pragma once
// A desktop described as data: displays, permissions, the private framework, location, applications with
// their status items, further windows. Parsed from JSON with every field checked; a refused scenario
// comes with a message that names the field (for example "applications[3].items[0].width: expected a
// number").

#include "platform/api/Accessibility.h"
#include "platform/api/Application.h"
#include "platform/api/Location.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::desktop {

struct DisplayConfig {
    double x = 0;  // global position of a further display
    double y = 0;
    double width = 1440;
    double height = 900;
    double menuBarHeight = 24;          // 1 to 40
    std::optional<double> reservedTop;  // default: the menu-bar height
    double appMenuWidth = 320;

    double reservedTopOrDefault() const { return reservedTop.value_or(menuBarHeight); }
};

enum class PromptAnswer { Grant, Deny, Ignore };

struct PermissionsConfig {
    bool screenRecording = true;
    bool accessibility = true;
    LocationAuthorization location = LocationAuthorization::AuthorizedAlways;
    PromptAnswer screenRecordingPrompt = PromptAnswer::Ignore;
    PromptAnswer accessibilityPrompt = PromptAnswer::Ignore;
    PromptAnswer locationPrompt = PromptAnswer::Ignore;
    // What a granted location prompt gives.
    LocationAuthorization locationGrantAs = LocationAuthorization::AuthorizedAlways;
};

struct FrameworkConfig {
    bool present = false;
    QString missingClass;     // a class name to leave out
    QString missingSelector;  // a selector to leave out
    bool configurationFails = false;
    std::optional<QString> activationError;  // activations fail with this text
    double activationDelay = 0.05;
    // Odd-numbered activations take three times as long, so two activations in a row complete in the
    // reverse order.
    bool completeOutOfOrder = false;
};

struct LocationConfig {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> error;  // requests fail with this text
    double delay = 0.2;
    std::optional<Placemark> placemark;  // none: reverse geocoding answers nothing
};

struct FixedFiguresConfig {
    double cpu = 0;
    double ram = 0;
    double disk = 0;
    std::optional<double> battery;  // none: no battery
    double netDown = 0;
    double netUp = 0;
};

struct InstalledApplicationConfig {
    QString bundleId;
    QString name;
};

enum class ExtrasMenuBarKind { Normal, Missing, WrongKind };

struct ItemConfig {
    QString name = QStringLiteral("Item-0");
    double width = 22;
    bool fixed = false;
    std::optional<int> systemItem;
    double position = 0;  // filled in with 100, 130, 160, … when the file gives none
    bool positionGiven = false;
    QString symbol;
    QString text;
    std::optional<QColor> color;
    // Accessibility attributes: absent when the file leaves them out; a JSON null, text or any other
    // value as the file gives it.
    std::optional<QJsonValue> title;
    std::optional<QJsonValue> description;
    std::optional<QJsonValue> help;
    bool answersPid = true;  // "pid": 0 answers no owning process
    QStringList actions = {QStringLiteral("AXPress")};
    AXError actionStatus = AXError::Success;
    bool picture = true;
    std::optional<QStringList> menu;  // default: "About NAME", "Quit NAME"
    double appearsAfter = 0;
};

struct ApplicationConfig {
    QString name;
    std::optional<QString> bundleId;
    std::optional<QString> localizedName;
    std::optional<qint32> pid;
    ActivationPolicy policy = ActivationPolicy::Regular;
    bool running = true;
    bool responsive = true;
    QString icon;
    ExtrasMenuBarKind extrasMenuBar = ExtrasMenuBarKind::Normal;
    std::vector<ItemConfig> items;
};

struct WindowConfig {
    std::optional<QJsonObject> raw;  // passed into the window list as it stands
    qint64 layer = 0;
    std::optional<QString> owner;
    std::optional<QString> name;
    std::optional<qint32> pid;
    QRectF bounds;
    bool onScreen = true;
    bool desktopElement = false;
};

struct Scenario {
    // Keys the persisted arrangement of other applications' items ("default" for the built-in one).
    QString name = QStringLiteral("default");
    std::vector<DisplayConfig> displays = {DisplayConfig{}};
    bool dark = false;
    std::optional<QDateTime> clockStart;  // the virtual clock's start
    PermissionsConfig permissions;
    FrameworkConfig privateFramework;
    LocationConfig location;
    std::optional<QString> weatherBaseUrl;
    std::optional<FixedFiguresConfig> hostStatistics;  // none: the machine's real figures
    std::vector<InstalledApplicationConfig> installedApplications;
    std::vector<ApplicationConfig> applications;
    std::vector<WindowConfig> windows;
};

// Parses a scenario; on refusal answers nothing and sets `error` to a message naming the field.
std::optional<Scenario> parseScenario(const QByteArray& json, QString* error);
// Reads and parses a file; the scenario's name is the file's base name.
std::optional<Scenario> loadScenarioFile(const QString& path, QString* error);
// The scenarios compiled into the program (":/resources/scenarios/"), by name: "default", "engine", ...
QStringList builtInScenarioNames();
// The file a `--desktop` argument names: the argument itself when a file of that name exists or it names
// a folder; else the built-in scenario of that name ("engine" or "engine.json"); else the argument, whose
// reading then fails. An installed program has no source tree to read scenarios from.
QString scenarioFile(const QString& fileOrName);
// The desktop compiled into the program (":/resources/scenarios/default.json").
Scenario defaultScenario();

}  // namespace platform::desktop
