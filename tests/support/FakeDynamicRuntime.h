/*
 * Stands in for an Objective-C style runtime: a class is looked up by name, allocates objects, and
 * those objects take messages by selector. Objects and classes refer back to the runtime that made
 * them, and their messages land in its lists, where a test finds each allocation and pending
 * activation. An activation only stores its completion handler; the test calls that handler later.
 * The runtime must therefore stay at one address and outlive the use of its objects.
 */
#pragma once
// A dynamic runtime with the private menu-bar framework's two classes, whose activations wait until
// the test completes them, in any order, with or without an error.

#include "platform/api/DynamicRuntime.h"

#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace testSupport {

// Declared ahead because objects and classes hold references to the runtime. For the same reason
// alloc and send are defined below it, where its members are known.
class FakeDynamicRuntime;

class FakeObject : public platform::DynamicObject, public std::enable_shared_from_this<FakeObject> {
public:
    FakeObject(FakeDynamicRuntime& runtime, QString className)
        : runtime(runtime), className(std::move(className)) {}
    // Does not consult the class's selector set; removing a selector there changes only what
    // instancesRespondToSelector answers.
    bool respondsToSelector(const QString&) const override { return true; }
    platform::MessageValue send(const QString& selector,
                                const std::vector<platform::MessageValue>& arguments) override;

    FakeDynamicRuntime& runtime;
    QString className;
    QStringList received;
    std::vector<platform::MessageValue> configArguments;
    // Invalidating has no effect beyond its entry in the received list: a stored activation stays
    // in place and its handler is not called.
    bool invalidated() const { return received.contains(QStringLiteral("invalidate")); }
};
using FakeObjectRef = std::shared_ptr<FakeObject>;

class FakeClass : public platform::DynamicClass {
public:
    FakeClass(FakeDynamicRuntime& runtime, QString name, QSet<QString> selectors)
        : runtime(runtime), className(std::move(name)), selectors(std::move(selectors)) {}
    QString name() const override { return className; }
    bool isKindOfBaseObject() const override { return kindOfBase; }
    bool instancesRespondToSelector(const QString& selector) const override {
        return selectors.contains(selector);
    }
    platform::ObjectRef alloc() override;

    FakeDynamicRuntime& runtime;
    QString className;
    QSet<QString> selectors;
    bool kindOfBase = true;
};

class FakeDynamicRuntime : public platform::DynamicRuntime {
public:
    struct Activation {
        FakeObjectRef assertion;
        FakeObjectRef configuration;
        platform::ErrorHandler handler;
    };

    FakeDynamicRuntime() {
        assertionClass = std::make_shared<FakeClass>(
            *this, QStringLiteral("MBAssessmentModeAssertion"),
            QSet<QString>{QStringLiteral("activateWithConfiguration:completionHandler:"),
                          QStringLiteral("invalidate")});
        configClass = std::make_shared<FakeClass>(
            *this, QStringLiteral("MBAssessmentModeConfiguration"),
            QSet<QString>{QStringLiteral("initWithAllowedSystemItems:allowedBundleIdentifiers:")});
    }

    bool openLibrary(const QString& path, int mode) override {
        openedPath = path;
        openedMode = mode;
        return loads;
    }
    // Compares with the names the classes carry at that moment, so a test can make one go missing
    // by changing its className. The class pointers are dereferenced here and must not be null.
    platform::ClassRef classNamed(const QString& name) const override {
        if (name == assertionClass->name()) return assertionClass;
        if (name == configClass->name()) return configClass;
        return nullptr;
    }

    bool loads = true;
    bool configurationFails = false;
    QString openedPath;
    // Stays at -1 until a library is opened; path and mode are recorded even when the load is set
    // to fail.
    int openedMode = -1;
    std::shared_ptr<FakeClass> assertionClass;
    std::shared_ptr<FakeClass> configClass;
    // Strong references, so a test can still read an object's messages after the code under test
    // has released it.
    std::vector<FakeObjectRef> allocated;
    std::vector<Activation> activations;
};

inline platform::ObjectRef FakeClass::alloc() {
    // Must be a shared pointer from the start, because send calls shared_from_this.
    auto object = std::make_shared<FakeObject>(runtime, className);
    runtime.allocated.push_back(object);
    return object;
}

inline platform::MessageValue FakeObject::send(const QString& selector,
                                               const std::vector<platform::MessageValue>& arguments) {
    received.append(selector);
    if (selector == QStringLiteral("init")) return platform::ObjectRef(shared_from_this());
    if (selector == QStringLiteral("initWithAllowedSystemItems:allowedBundleIdentifiers:")) {
        // Answers an empty value, as a failed initialiser would. The selector is already in the
        // received list, but the arguments are not kept.
        if (runtime.configurationFails) return std::monostate{};
        configArguments = arguments;
        return platform::ObjectRef(shared_from_this());
    }
    if (selector == QStringLiteral("activateWithConfiguration:completionHandler:") && arguments.size() == 2) {
        // The first argument must hold an object and the second an error handler, or std::get
        // throws. An object of another type leaves the configuration null. With other than two
        // arguments the message is recorded but makes no activation.
        auto configuration =
            std::dynamic_pointer_cast<FakeObject>(std::get<platform::ObjectRef>(arguments[0]));
        runtime.activations.push_back(
            {shared_from_this(), configuration, std::get<platform::ErrorHandler>(arguments[1])});
    }
    return std::monostate{};
}

}  // namespace testSupport
