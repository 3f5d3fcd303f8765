#pragma once
// Accessibility: the trust check and its prompt, elements at a position, attributes, action names,
// actions, the owning process, application elements and the messaging timeout. Thread-safe. Points are
// global coordinates (origin at the top left of the main display, y down).

#include "platform/api/ServiceSlot.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// Status codes of accessibility requests (the platform's values).
enum class AXError : int {
    Success = 0,
    Failure = -25200,
    IllegalArgument = -25201,
    InvalidUIElement = -25202,
    CannotComplete = -25204,
    AttributeUnsupported = -25205,
    ActionUnsupported = -25206,
    APIDisabled = -25211,
    NoValue = -25212,
};

// An element handle. The implementation keeps its identity and its messaging timeout.
class AXElement {
public:
    virtual ~AXElement() = default;
};
using AXElementRef = std::shared_ptr<AXElement>;

// An attribute's value: a text, an element, a list, a number or a boolean.
struct AXValue {
    std::variant<QString, AXElementRef, std::vector<AXValue>, double, bool> data;

    const QString* text() const { return std::get_if<QString>(&data); }
    const AXElementRef* element() const { return std::get_if<AXElementRef>(&data); }
    const std::vector<AXValue>* list() const { return std::get_if<std::vector<AXValue>>(&data); }
};

class Accessibility {
public:
    static Accessibility& shared() { return ServiceSlot<Accessibility>::get(); }
    virtual ~Accessibility() = default;

    // Whether the program is trusted; with `prompt` the platform asks the user when it is not.
    virtual bool isProcessTrusted(bool prompt) = 0;

    virtual AXElementRef systemWide() = 0;
    virtual AXElementRef application(qint32 pid) = 0;

    virtual AXError elementAtPosition(const AXElementRef& element, float x, float y, AXElementRef& out) = 0;
    virtual AXError copyAttributeValue(const AXElementRef& element, const QString& attribute,
                                       std::optional<AXValue>& out) = 0;
    virtual AXError copyActionNames(const AXElementRef& element, std::optional<AXValue>& out) = 0;
    virtual AXError performAction(const AXElementRef& element, const QString& action) = 0;
    virtual AXError getPid(const AXElementRef& element, qint32& out) = 0;
    // Seconds; 0 restores the default of 6 s.
    virtual AXError setMessagingTimeout(const AXElementRef& element, float seconds) = 0;
};

}  // namespace platform
