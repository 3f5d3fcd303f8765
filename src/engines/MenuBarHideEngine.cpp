#include "engines/MenuBarHideEngine.h"

#include "platform/api/Time.h"

using namespace platform;

const QString MenuBarHideEngine::frameworkPath =
    QStringLiteral("/System/Library/PrivateFrameworks/MenuBarClientCore.framework/MenuBarClientCore");
const QString MenuBarHideEngine::configInit =
    QStringLiteral("initWithAllowedSystemItems:allowedBundleIdentifiers:");
const QString MenuBarHideEngine::errorDomain = QStringLiteral("Brisel.HideEngine");

static const QString kAssertionClassName = QStringLiteral("MBAssessmentModeAssertion");
static const QString kConfigClassName = QStringLiteral("MBAssessmentModeConfiguration");
static const QString kActivate = QStringLiteral("activateWithConfiguration:completionHandler:");
static const QString kInvalidate = QStringLiteral("invalidate");
static constexpr int kSystemItemCount = 64;

const ValueList& MenuBarHideEngine::allowedSystemItems() {
    static const ValueList all = allowedSystemItems(QSet<int>());
    return all;
}

// Builds an allow list by leaving numbers out: hiding {2, 5} gives the 62 numbers 0, 1, 3, 4, 6 …
// 63. Numbers outside 0 … 63 have no effect.
ValueList MenuBarHideEngine::allowedSystemItems(const QSet<int>& hiding) {
    ValueList numbers;
    for (int number = 0; number < kSystemItemCount; ++number) {
        if (!hiding.contains(number)) numbers.emplace_back(number);
    }
    return numbers;
}

const std::vector<MenuBarHideEngine::SystemItem>& MenuBarHideEngine::knownSystemItems() {
    // Not in numeric order: number 6 comes first, so an entry must be found by its number and not
    // by its index.
    static const std::vector<SystemItem> items = {
        {6, QStringLiteral("sysitem.wifi"), QStringLiteral("wifi")},
        {1, QStringLiteral("sysitem.bluetooth"), QStringLiteral("dot.radiowaves.left.and.right")},
        {0, QStringLiteral("sysitem.battery"), QStringLiteral("battery.100")},
        {5, QStringLiteral("sysitem.volume"), QStringLiteral("speaker.wave.2.fill")},
        {2, QStringLiteral("sysitem.clock"), QStringLiteral("clock")},
        {3, QStringLiteral("sysitem.displays"), QStringLiteral("display")},
        {4, QStringLiteral("sysitem.keyboard"), QStringLiteral("keyboard")},
        {7, QStringLiteral("sysitem.screenMirror"), QStringLiteral("rectangle.on.rectangle")},
        {8, QStringLiteral("sysitem.controlCenter"), QStringLiteral("switch.2")},
    };
    return items;
}

// `restrict` adds these to every request, so callers need not pass them.
const QStringList& MenuBarHideEngine::mandatoryBundleIDs() {
    static const QStringList ids = {
        QStringLiteral("com.apple.controlcenter"),        QStringLiteral("com.apple.MenuBarAgent"),
        QStringLiteral("com.apple.systemuiserver"),       QStringLiteral("com.apple.TextInputMenuAgent"),
        QStringLiteral("com.apple.wifi.WiFiAgent"),       QStringLiteral("com.apple.ScreenTimeAgent"),
        QStringLiteral("com.apple.AirPlayUIAgent"),       QStringLiteral("com.apple.UserNotificationCenter"),
        QStringLiteral("com.apple.notificationcenterui"), QStringLiteral("com.apple.loginwindow"),
    };
    return ids;
}

// Not added by `restrict`: a caller that wants these to stay visible has to pass them itself.
const QStringList& MenuBarHideEngine::spotlightBundleIDs() {
    static const QStringList ids = {QStringLiteral("com.apple.campo"), QStringLiteral("com.apple.Spotlight"),
                                    QStringLiteral("com.apple.Siri")};
    return ids;
}

const QStringList& MenuBarHideEngine::alwaysAllowedBundleIDs() {
    static const QStringList ids = mandatoryBundleIDs() + spotlightBundleIDs();
    return ids;
}

MenuBarHideEngine& MenuBarHideEngine::shared() {
    static const std::shared_ptr<MenuBarHideEngine> instance = make(DynamicRuntime::shared());
    return *instance;
}

// The engine must be owned by a shared pointer, because `restrict` uses `weak_from_this()`, which
// yields an empty pointer for an object that is not.
std::shared_ptr<MenuBarHideEngine> MenuBarHideEngine::make(DynamicRuntime& runtime) {
    return std::make_shared<MenuBarHideEngine>(ConstructionKey(), runtime);
}

static ClassRef usableClass(const DynamicRuntime& runtime, const QString& name) {
    ClassRef cls = runtime.classNamed(name);
    return cls && cls->isKindOfBaseObject() ? cls : nullptr;
}

// Both class members are assigned together at the end, so after any early return neither is set.
// The selectors are checked here because `restrict` sends them without asking again.
MenuBarHideEngine::MenuBarHideEngine(ConstructionKey, DynamicRuntime& runtime) {
    if (!runtime.openLibrary(frameworkPath, DynamicRuntime::loadNow)) return;
    ClassRef assertion = usableClass(runtime, kAssertionClassName);
    if (!assertion) return;
    ClassRef config = usableClass(runtime, kConfigClassName);
    if (!config) return;
    if (!assertion->instancesRespondToSelector(kActivate) ||
        !assertion->instancesRespondToSelector(kInvalidate) ||
        !config->instancesRespondToSelector(configInit))
        return;
    assertionClass = std::move(assertion);
    configClass = std::move(config);
}

static Error engineError(int code, const QString& description) {
    return Error{MenuBarHideEngine::errorDomain, code, description};
}

static ObjectRef objectOf(const MessageValue& value) {
    const ObjectRef* object = std::get_if<ObjectRef>(&value);
    return object ? *object : nullptr;
}

// Failures before activation call the completion at once, with code 1 when the engine is
// unavailable and code 2 when an object cannot be made; they leave the current restriction
// untouched. Otherwise the completion runs later, from `activationCompleted`.
void MenuBarHideEngine::restrict(const QStringList& keepVisibleBundleIDs, const ValueList& allowedSystemItems,
                                 Completion completion) {
    auto complete = [&completion](const std::optional<Error>& error) {
        if (completion) completion(error);
    };
    if (!isAvailable()) {
        complete(engineError(1, QStringLiteral("MenuBarClientCore nicht verfügbar")));
        return;
    }

    QStringList allowedIDs;
    // Merges without duplicates, callers' identifiers first: passing "a.b" and
    // "com.apple.loginwindow" gives 11 entries, since the second is already among the ten
    // mandatory ones.
    for (const QString& id : keepVisibleBundleIDs + mandatoryBundleIDs()) {
        if (!allowedIDs.contains(id)) allowedIDs.append(id);
    }
    ValueList bundleValues;
    bundleValues.reserve(allowedIDs.size());
    for (const QString& id : std::as_const(allowedIDs)) bundleValues.emplace_back(id);

    ObjectRef config;
    if (ObjectRef allocated = configClass->alloc()) {
        config = objectOf(
            allocated->send(configInit, {Value(allowedSystemItems), Value(std::move(bundleValues))}));
    }
    if (!config) {
        complete(engineError(2, QStringLiteral("Konfiguration fehlgeschlagen")));
        return;
    }

    ObjectRef assertion = assertionClass->alloc();
    if (assertion) {
        // An initialiser may return a different object from the allocated one, and that object is
        // the one to use from here on.
        if (ObjectRef initialised = objectOf(assertion->send(QStringLiteral("init"))))
            assertion = initialised;
    }
    if (!assertion) {
        complete(engineError(2, QStringLiteral("Konfiguration fehlgeschlagen")));
        return;
    }

    // Cleared only once both objects exist, so a call that failed above does not undo an earlier
    // `release`.
    released = false;
    const std::uint64_t request = ++newestRequest;
    std::weak_ptr<MenuBarHideEngine> weakEngine = weak_from_this();
    // The handler holds the assertion strongly, keeping it alive until the result is dealt with,
    // but the engine only weakly. Passing through the main queue means the engine's state changes
    // there, whichever thread delivers the result.
    ErrorHandler handler = [weakEngine, assertion, request, completion](const std::optional<Error>& error) {
        mainQueue::async([weakEngine, assertion, request, completion, error] {
            if (auto engine = weakEngine.lock())
                engine->activationCompleted(request, assertion, error, completion);
        });
    };
    assertion->send(kActivate, {config, handler});
}

void MenuBarHideEngine::activationCompleted(std::uint64_t request, const ObjectRef& assertion,
                                            const std::optional<Error>& error, const Completion& completion) {
    if (error) {
        assertion->send(kInvalidate);
        if (completion) completion(error);
        return;
    }
    if (released || request <= supersededRequest) {
        assertion->send(kInvalidate);
        if (completion) completion(std::nullopt);
        return;
    }
    if (activeAssertion) activeAssertion->send(kInvalidate);
    activeAssertion = assertion;
    supersededRequest = request;
    if (completion) completion(std::nullopt);
}

void MenuBarHideEngine::release() {
    released = true;
    supersededRequest = newestRequest;
    if (activeAssertion) {
        activeAssertion->send(kInvalidate);
        activeAssertion.reset();
    }
}
