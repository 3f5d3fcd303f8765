/*
 * Imitates a dynamically loaded library whose classes are looked up by name and whose objects are
 * driven by selector strings. openLibrary has to succeed before classNamed returns a class; alloc
 * on that class makes an assertion or a configuration, and send drives it. An activated assertion
 * copies the allow lists out of its configuration, waits on a background queue and then applies
 * them to the desktop's model under its own id, which invalidate passes back to withdraw them.
 * Runtime, classes and objects share one state block, so a completion that wakes after the runtime
 * has gone can still read the flag that stops it.
 */
#include "platform/desktop/SimulatedDynamicRuntime.h"

#include "platform/api/Time.h"

#include <QSet>

#include <mutex>

namespace platform::desktop {

// Owned jointly through shared_ptr and so able to outlive the runtime, whereas model is a plain
// reference that this block does not keep alive.
struct SimulatedDynamicRuntime::Shared {
    Shared(DesktopModel& model, FrameworkConfig config) : model(model), config(std::move(config)) {}

    DesktopModel& model;
    // A copy taken when the runtime is constructed; later changes to the scenario do not reach it.
    FrameworkConfig config;
    std::atomic<bool> loaded{false};
    std::atomic<std::uint64_t> nextAssertion{1};
    // Counted across all assertions of the runtime, not per assertion; the first activation gets
    // number 1.
    std::atomic<std::uint64_t> activations{0};
    // Cleared when the runtime goes away, so that late completions do nothing.
    std::atomic<bool> alive{true};
};

namespace {

using Shared = SimulatedDynamicRuntime::Shared;

// Any name but the assertion class gets the configuration's selectors. That is enough because
// classNamed refuses other names.
QSet<QString> selectorsOf(const QString& className) {
    if (className == SimulatedDynamicRuntime::assertionClass) {
        return {QStringLiteral("init"), SimulatedDynamicRuntime::activateSelector,
                SimulatedDynamicRuntime::invalidateSelector};
    }
    return {QStringLiteral("init"), SimulatedDynamicRuntime::configInitSelector};
}

class Configuration : public DynamicObject, public std::enable_shared_from_this<Configuration> {
public:
    explicit Configuration(std::shared_ptr<Shared> shared) : shared(std::move(shared)) {}
    bool respondsToSelector(const QString& selector) const override {
        // The scenario can withhold one selector; send asks here first, so a withheld selector
        // also does nothing when sent.
        return selector != shared->config.missingSelector &&
               selectorsOf(SimulatedDynamicRuntime::configurationClass).contains(selector);
    }
    MessageValue send(const QString& selector, const std::vector<MessageValue>& arguments) override {
        if (!respondsToSelector(selector)) return std::monostate{};
        if (selector == QLatin1String("init")) return ObjectRef(shared_from_this());
        // Only the initialiser with lists can fail this way. Plain init still returns the object,
        // but leaves configured false, which a later activation reports as error 2.
        if (shared->config.configurationFails || arguments.size() != 2) return std::monostate{};
        const auto* items = std::get_if<Value>(&arguments[0]);
        const auto* bundles = std::get_if<Value>(&arguments[1]);
        // Both arguments are checked before anything is cleared, so a rejected call leaves earlier
        // lists as they were.
        if (!items || !bundles || !items->toArray() || !bundles->toArray()) return std::monostate{};
        std::lock_guard lock(mutex);
        allowedItems.clear();
        allowedBundles.clear();
        for (const auto& item : *items->toArray()) {
            // An entry that does not convert is skipped and does not fail the whole call; the same
            // goes for the bundles below.
            if (const auto number = item.toInteger()) allowedItems.push_back(*number);
        }
        for (const auto& bundle : *bundles->toArray()) {
            if (const auto text = bundle.toText()) allowedBundles << *text;
        }
        // Set even when both lists end up empty: an empty allow list is a valid configuration.
        configured = true;
        return ObjectRef(shared_from_this());
    }

    mutable std::mutex mutex;
    bool configured = false;
    std::vector<qint64> allowedItems;
    QStringList allowedBundles;

private:
    std::shared_ptr<Shared> shared;
};

class Assertion : public DynamicObject, public std::enable_shared_from_this<Assertion> {
public:
    explicit Assertion(std::shared_ptr<Shared> shared)
        : shared(std::move(shared)), id(this->shared->nextAssertion++) {}
    bool respondsToSelector(const QString& selector) const override {
        return selector != shared->config.missingSelector &&
               selectorsOf(SimulatedDynamicRuntime::assertionClass).contains(selector);
    }
    MessageValue send(const QString& selector, const std::vector<MessageValue>& arguments) override {
        if (!respondsToSelector(selector)) return std::monostate{};
        if (selector == QLatin1String("init")) return ObjectRef(shared_from_this());
        if (selector == SimulatedDynamicRuntime::invalidateSelector) {
            // Set before the model is told, so that an activation still waiting out its delay
            // finds the flag and does not apply its lists afterwards.
            invalidated = true;
            if (shared->alive) shared->model.invalidateAssertion(id);
            return std::monostate{};
        }
        // activateWithConfiguration:completionHandler:
        if (arguments.size() != 2) return std::monostate{};
        const auto* object = std::get_if<ObjectRef>(&arguments[0]);
        const auto* handler = std::get_if<ErrorHandler>(&arguments[1]);
        // A missing or foreign object is not refused here; it leaves configured false and the
        // caller learns of it through the completion handler.
        auto configuration = object ? std::dynamic_pointer_cast<Configuration>(*object) : nullptr;
        ErrorHandler completion = handler ? *handler : ErrorHandler();
        std::vector<qint64> items;
        QStringList bundles;
        bool configured = false;
        if (configuration) {
            // The lists are copied at the time of the call, so reinitialising the configuration
            // during the delay does not alter this activation.
            std::lock_guard lock(configuration->mutex);
            configured = configuration->configured;
            items = configuration->allowedItems;
            bundles = configuration->allowedBundles;
        }
        const std::uint64_t number = ++shared->activations;
        // With a delay of 0.2 and completeOutOfOrder set, activation 1 waits 0.6 and activation 2
        // waits 0.2.
        double delay = shared->config.activationDelay;
        // Odd-numbered activations take three times as long, so two in a row complete in reverse order.
        if (shared->config.completeOutOfOrder && number % 2 == 1) delay *= 3;
        // The queued block holds the assertion itself, so it completes even if the caller has
        // dropped its last reference.
        auto self = shared_from_this();
        auto state = shared;
        globalQueue::async([self, state, delay, items, bundles, configured, completion] {
            sleepFor(delay);
            // Past this point the model is used; once the runtime is destroyed there is neither a
            // log entry nor a call to the handler.
            if (!state->alive) return;
            std::optional<Error> error;
            // The scenario's error takes precedence over an invalid configuration. An assertion
            // invalidated in the meantime gets no error: it completes as a success without
            // touching the allow lists.
            if (state->config.activationError) {
                error = Error{QStringLiteral("MenuBarClientCore"), 1, *state->config.activationError};
            } else if (!configured) {
                error =
                    Error{QStringLiteral("MenuBarClientCore"), 2, QStringLiteral("invalid configuration")};
            } else if (!self->invalidated) {
                state->model.activateAssertion(self->id, items, bundles);
            }
            state->model.appendLog(
                QStringLiteral("activation"),
                {{QStringLiteral("id"), qint64(self->id)},
                 {QStringLiteral("error"), error ? error->localizedDescription : QString()}});
            if (completion) completion(error);
        });
        // Empty for success and failure alike, since the outcome is not known until the delay has
        // passed.
        return std::monostate{};
    }

private:
    std::shared_ptr<Shared> shared;
    const std::uint64_t id;
    std::atomic<bool> invalidated{false};
};

class Class : public DynamicClass {
public:
    Class(std::shared_ptr<Shared> shared, QString name)
        : shared(std::move(shared)), ownName(std::move(name)) {}
    QString name() const override { return ownName; }
    bool isKindOfBaseObject() const override { return true; }
    bool instancesRespondToSelector(const QString& selector) const override {
        return selector != shared->config.missingSelector && selectorsOf(ownName).contains(selector);
    }
    ObjectRef alloc() override {
        if (ownName == SimulatedDynamicRuntime::assertionClass) return std::make_shared<Assertion>(shared);
        return std::make_shared<Configuration>(shared);
    }

private:
    std::shared_ptr<Shared> shared;
    QString ownName;
};

}  // namespace

SimulatedDynamicRuntime::SimulatedDynamicRuntime(DesktopModel& model)
    : shared(std::make_shared<Shared>(model, model.scenario().privateFramework)) {}

// Does not wait for pending activations; they wake later and see the flag.
SimulatedDynamicRuntime::~SimulatedDynamicRuntime() { shared->alive = false; }

bool SimulatedDynamicRuntime::openLibrary(const QString& path, int) {
    if (!shared->config.present || path != frameworkPath) return false;
    shared->loaded = true;
    return true;
}

ClassRef SimulatedDynamicRuntime::classNamed(const QString& name) const {
    if (!shared->loaded) return nullptr;
    if (name != assertionClass && name != configurationClass) return nullptr;
    // The scenario can make one class absent although the library itself opened.
    if (name == shared->config.missingClass) return nullptr;
    return std::make_shared<Class>(shared, name);
}

}  // namespace platform::desktop
