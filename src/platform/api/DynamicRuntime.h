#pragma once
// Loading a system library at run time and reaching its classes by name and its methods by selector, as
// the private menu-bar framework needs. Thread-safe.

#include "platform/api/ServiceSlot.h"
#include "platform/api/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// An error as a framework reports it.
struct Error {
    QString domain;
    int code = 0;
    QString localizedDescription;
};

class DynamicObject;
using ObjectRef = std::shared_ptr<DynamicObject>;
using ErrorHandler = std::function<void(const std::optional<Error>&)>;

// An argument or result of a message: nothing, an object, a property-list value, or a completion block.
using MessageValue = std::variant<std::monostate, ObjectRef, Value, ErrorHandler>;

class DynamicObject {
public:
    virtual ~DynamicObject() = default;
    virtual bool respondsToSelector(const QString& selector) const = 0;
    // Sends a message; the result is nothing for a method without one or one the object does not answer.
    virtual MessageValue send(const QString& selector, const std::vector<MessageValue>& arguments = {}) = 0;
};

class DynamicClass {
public:
    virtual ~DynamicClass() = default;
    virtual QString name() const = 0;
    // Whether the class derives from the runtime's base object class.
    virtual bool isKindOfBaseObject() const = 0;
    virtual bool instancesRespondToSelector(const QString& selector) const = 0;
    // "alloc": a new, uninitialised instance, or nothing.
    virtual ObjectRef alloc() = 0;
};
using ClassRef = std::shared_ptr<DynamicClass>;

class DynamicRuntime {
public:
    static DynamicRuntime& shared() { return ServiceSlot<DynamicRuntime>::get(); }
    virtual ~DynamicRuntime() = default;

    static constexpr int loadNow = 2;
    // Opens a library by path; answers whether it loaded. The handle is never closed.
    virtual bool openLibrary(const QString& path, int mode) = 0;
    virtual ClassRef classNamed(const QString& name) const = 0;
};

}  // namespace platform
