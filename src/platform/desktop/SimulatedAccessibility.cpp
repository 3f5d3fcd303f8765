/*
 * Answers accessibility requests from the desktop's model. Callers start at a system-wide or
 * application element and reach others by position or through attributes such as AXChildren and
 * AXParent. An element holds just its kind, ids and timeout; titles, owners and actions are looked
 * up in the model at each request, so an element can outlive what it stands for and then answers
 * InvalidUIElement. Lookups and actions check the element first, then the permission, and only
 * then ask about the target. Outputs are written on success only.
 */
#include "platform/desktop/SimulatedAccessibility.h"

#include "platform/api/Time.h"

#include <QJsonArray>
#include <QJsonObject>

#include <atomic>

namespace platform::desktop {

namespace {

// In seconds. Elements made by systemWide and application start with it, and setMessagingTimeout
// brings it back for 0.
constexpr float kDefaultTimeout = 6.0f;

// Which ids count depends on the kind: SystemWide uses neither, Application and ExtrasMenuBar the
// pid, Item the window, OwnWindow both. Each request makes new objects, so equal pointers are no
// test for the same item.
class Element : public AXElement {
public:
    enum class Kind { SystemWide, Application, ExtrasMenuBar, Item, OwnWindow };
    Element(Kind kind, qint32 pid, quint32 window, float timeout)
        : kind(kind), pid(pid), window(window), timeout(timeout) {}
    const Kind kind;
    const qint32 pid;
    const quint32 window;
    // The one part that can change after creation. It is atomic so that one thread can set it
    // while another reads it.
    std::atomic<float> timeout;
};

std::shared_ptr<Element> make(Element::Kind kind, qint32 pid, quint32 window, float timeout) {
    return std::make_shared<Element>(kind, pid, window, timeout);
}

// An element obtained from another inherits its messaging timeout.
std::shared_ptr<Element> child(const Element& parent, Element::Kind kind, qint32 pid, quint32 window) {
    // The value is copied, not shared. With 0.5 set on an application, a menu bar fetched from it
    // afterwards waits 0.5 seconds, and so do the items fetched from that bar; elements fetched
    // earlier keep their old timeout.
    return make(kind, pid, window, parent.timeout.load());
}

AXValue fromJson(const QJsonValue& json) {
    switch (json.type()) {
        case QJsonValue::Bool:
            return {json.toBool()};
        case QJsonValue::Double:
            return {json.toDouble()};
        case QJsonValue::String:
            return {json.toString()};
        case QJsonValue::Array: {
            std::vector<AXValue> list;
            for (const auto& element : json.toArray()) list.push_back(fromJson(element));
            return {list};
        }
        case QJsonValue::Object: {
            std::vector<AXValue> list;
            const QJsonObject object = json.toObject();
            // Only the values are kept. QJsonObject goes through its keys in sorted order, so
            // {"b": 1, "a": 2} becomes the list 2, 1.
            for (auto it = object.begin(); it != object.end(); ++it) list.push_back(fromJson(it.value()));
            return {list};
        }
        default:
            // Reached by a null inside a list or object; textAttribute catches a null that stands
            // alone.
            return {QString()};
    }
}

// Tells an attribute the item lacks from one that is there without a value: no entry gives
// AttributeUnsupported, a JSON null gives NoValue, and an empty string is a Success with that
// string.
AXError textAttribute(const std::optional<QJsonValue>& value, std::optional<AXValue>& out) {
    if (!value) return AXError::AttributeUnsupported;
    if (value->isNull() || value->isUndefined()) return AXError::NoValue;
    out = fromJson(*value);
    return AXError::Success;
}

// A request that reaches an application that does not answer waits for the element's timeout.
AXError waitForUnresponsive(const Element& element) {
    // The condition never holds, so nothing ends the wait early and the full timeout passes on the
    // time source.
    timeSource().blockingWait(double(element.timeout.load()), [] { return false; });
    return AXError::CannotComplete;
}

}  // namespace

bool SimulatedAccessibility::isProcessTrusted(bool prompt) {
    // A permission already granted is answered without asking. Otherwise `prompt` decides whether
    // the model is asked for it, and a call without it has no side effect.
    if (model.permissionGranted(Permission::Accessibility)) return true;
    return prompt ? model.requestAccessibility() : false;
}

AXElementRef SimulatedAccessibility::systemWide() {
    return make(Element::Kind::SystemWide, 0, 0, kDefaultTimeout);
}

AXElementRef SimulatedAccessibility::application(qint32 pid) {
    // The pid is not checked here; one the model does not know shows at the first attribute
    // request, as InvalidUIElement.
    return make(Element::Kind::Application, pid, 0, kDefaultTimeout);
}

AXError SimulatedAccessibility::elementAtPosition(const AXElementRef& ref, float x, float y,
                                                  AXElementRef& out) {
    // The cast gives null both for an empty reference and for an element of another class, so the
    // two are refused alike.
    const auto* element = dynamic_cast<const Element*>(ref.get());
    if (!element) return AXError::IllegalArgument;
    if (!model.permissionGranted(Permission::Accessibility)) return AXError::APIDisabled;
    if (element->kind != Element::Kind::SystemWide && element->kind != Element::Kind::Application) {
        return AXError::IllegalArgument;
    }
    const auto hit = model.accessibilityHit(QPointF(x, y));
    // An application element sees its own process only. This comes before the test for
    // responsiveness, so another application that hangs costs no wait.
    if (!hit || (element->kind == Element::Kind::Application && hit->pid != element->pid))
        return AXError::NoValue;
    // The wait takes the timeout of the element that was asked, since the one under the point has
    // not been made yet.
    if (!hit->responsive) return waitForUnresponsive(*element);
    out = child(*element, hit->ownWindow ? Element::Kind::OwnWindow : Element::Kind::Item, hit->pid,
                hit->window);
    return AXError::Success;
}

AXError SimulatedAccessibility::copyAttributeValue(const AXElementRef& ref, const QString& attribute,
                                                   std::optional<AXValue>& out) {
    const auto* element = dynamic_cast<const Element*>(ref.get());
    if (!element) return AXError::IllegalArgument;
    if (!model.permissionGranted(Permission::Accessibility)) return AXError::APIDisabled;
    switch (element->kind) {
        case Element::Kind::SystemWide:
            if (attribute == QLatin1String("AXRole")) {
                out = AXValue{QStringLiteral("AXSystemWide")};
                return AXError::Success;
            }
            return AXError::AttributeUnsupported;
        case Element::Kind::Application: {
            const auto app = model.accessibilityApp(element->pid);
            if (!app) return AXError::InvalidUIElement;
            // Tested before the attribute's name, so even AXRole or an unknown name waits out the
            // timeout when the application hangs.
            if (!app->responsive) return waitForUnresponsive(*element);
            if (attribute == QLatin1String("AXRole")) {
                out = AXValue{QStringLiteral("AXApplication")};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXTitle")) {
                // A second lookup, separate from accessibilityApp, so the title can be missing
                // although the application element is valid.
                const auto running = model.runningApplication(element->pid);
                if (!running) return AXError::NoValue;
                out = AXValue{running->localizedName.value_or(running->name)};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXExtrasMenuBar")) {
                switch (app->extrasMenuBar) {
                    case ExtrasMenuBarKind::Missing:
                        return AXError::AttributeUnsupported;
                    case ExtrasMenuBarKind::WrongKind:
                        // A Success that holds a string where an element belongs: callers must
                        // check the type of the value as well as the error.
                        out = AXValue{QStringLiteral("AXMenuBar")};
                        return AXError::Success;
                    case ExtrasMenuBarKind::Normal:
                        out = AXValue{
                            AXElementRef(child(*element, Element::Kind::ExtrasMenuBar, element->pid, 0))};
                        return AXError::Success;
                }
            }
            // The application element has no parent.
            return AXError::AttributeUnsupported;
        }
        case Element::Kind::ExtrasMenuBar: {
            const auto app = model.accessibilityApp(element->pid);
            if (!app) return AXError::InvalidUIElement;
            if (!app->responsive) return waitForUnresponsive(*element);
            if (attribute == QLatin1String("AXRole")) {
                out = AXValue{QStringLiteral("AXMenuBar")};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXChildren")) {
                std::vector<AXValue> children;
                // Made anew at each request, in the order of the model's list and with the bar's
                // timeout. An application without items gives an empty list, which is still a
                // Success.
                for (quint32 window : app->items) {
                    children.push_back(
                        AXValue{AXElementRef(child(*element, Element::Kind::Item, element->pid, window))});
                }
                out = AXValue{children};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXParent")) {
                out = AXValue{AXElementRef(child(*element, Element::Kind::Application, element->pid, 0))};
                return AXError::Success;
            }
            return AXError::AttributeUnsupported;
        }
        case Element::Kind::Item: {
            const auto item = model.accessibilityItem(element->window);
            if (!item) return AXError::InvalidUIElement;
            // The owner is the one the model names now, not the pid stored in the element;
            // AXParent below goes by the same rule.
            if (!model.isResponsive(item->appPid)) return waitForUnresponsive(*element);
            // These three can be absent, null or set one by one. A value keeps its JSON type, so a
            // title may arrive as a number or a list.
            if (attribute == QLatin1String("AXTitle")) return textAttribute(item->title, out);
            if (attribute == QLatin1String("AXDescription")) return textAttribute(item->description, out);
            if (attribute == QLatin1String("AXHelp")) return textAttribute(item->help, out);
            if (attribute == QLatin1String("AXRole")) {
                out = AXValue{QStringLiteral("AXMenuBarItem")};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXParent")) {
                out = AXValue{AXElementRef(child(*element, Element::Kind::ExtrasMenuBar, item->appPid, 0))};
                return AXError::Success;
            }
            return AXError::AttributeUnsupported;
        }
        case Element::Kind::OwnWindow: {
            // Own windows have no test for responsiveness: they answer at once or are gone.
            const auto window = model.accessibilityOwnWindow(element->window);
            if (!window) return AXError::InvalidUIElement;
            if (attribute == QLatin1String("AXRole")) {
                out = AXValue{QStringLiteral("AXWindow")};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXTitle")) {
                // An empty name counts as no title here, whereas an item's empty title is returned
                // as an empty string.
                if (window->name.isEmpty()) return AXError::NoValue;
                out = AXValue{window->name};
                return AXError::Success;
            }
            if (attribute == QLatin1String("AXParent")) {
                out = AXValue{AXElementRef(child(*element, Element::Kind::Application, element->pid, 0))};
                return AXError::Success;
            }
            return AXError::AttributeUnsupported;
        }
    }
    // Each case above returns, so only a kind outside the enumeration gets here.
    return AXError::Failure;
}

AXError SimulatedAccessibility::copyActionNames(const AXElementRef& ref, std::optional<AXValue>& out) {
    const auto* element = dynamic_cast<const Element*>(ref.get());
    if (!element) return AXError::IllegalArgument;
    if (!model.permissionGranted(Permission::Accessibility)) return AXError::APIDisabled;
    // Other kinds have no actions, which is a Success with an empty list and not an error. An
    // application or its menu bar still waits first when the process hangs; the system-wide
    // element and own windows answer at once.
    if (element->kind != Element::Kind::Item) {
        if (element->kind == Element::Kind::Application || element->kind == Element::Kind::ExtrasMenuBar) {
            if (!model.isResponsive(element->pid)) return waitForUnresponsive(*element);
        }
        out = AXValue{std::vector<AXValue>{}};
        return AXError::Success;
    }
    const auto item = model.accessibilityItem(element->window);
    if (!item) return AXError::InvalidUIElement;
    if (!model.isResponsive(item->appPid)) return waitForUnresponsive(*element);
    std::vector<AXValue> names;
    for (const auto& action : item->actions) names.push_back(AXValue{action});
    out = AXValue{names};
    return AXError::Success;
}

AXError SimulatedAccessibility::performAction(const AXElementRef& ref, const QString& action) {
    const auto* element = dynamic_cast<const Element*>(ref.get());
    if (!element) return AXError::IllegalArgument;
    if (!model.permissionGranted(Permission::Accessibility)) return AXError::APIDisabled;
    // Refused by kind before any lookup, so a hanging application costs no wait here.
    if (element->kind != Element::Kind::Item) return AXError::ActionUnsupported;
    const auto item = model.accessibilityItem(element->window);
    if (!item) return AXError::InvalidUIElement;
    if (!model.isResponsive(item->appPid)) return waitForUnresponsive(*element);
    // The model decides which actions the item knows and what they do; its result is passed on
    // unchanged.
    return model.performItemAction(element->window, action);
}

AXError SimulatedAccessibility::getPid(const AXElementRef& ref, qint32& out) {
    const auto* element = dynamic_cast<const Element*>(ref.get());
    if (!element) return AXError::IllegalArgument;
    // Unlike the requests above, this needs no permission and never waits, even when the
    // application hangs.
    switch (element->kind) {
        case Element::Kind::SystemWide:
            return AXError::IllegalArgument;
        case Element::Kind::Item: {
            const auto item = model.accessibilityItem(element->window);
            if (!item) return AXError::InvalidUIElement;
            // An item can exist and still not tell its owner; callers must be ready for Failure
            // here.
            if (!item->answersPid) return AXError::Failure;
            out = item->appPid;
            return AXError::Success;
        }
        default:
            // The stored pid is given back without a check that the process still runs.
            out = element->pid;
            return AXError::Success;
    }
}

AXError SimulatedAccessibility::setMessagingTimeout(const AXElementRef& ref, float seconds) {
    auto* element = dynamic_cast<Element*>(ref.get());
    if (!element || seconds < 0) return AXError::IllegalArgument;
    // Zero restores the default and does not mean "do not wait"; negative values were refused
    // above. The change reaches this element and those fetched from it later.
    element->timeout = seconds == 0 ? kDefaultTimeout : seconds;
    return AXError::Success;
}

}  // namespace platform::desktop
