#include "engines/AXResolver.h"

#include "base/PermissionManager.h"
#include "platform/api/Accessibility.h"
#include "platform/api/Workspace.h"

#include <QStringList>

namespace AXResolver {

using namespace platform;

// The attribute's value when it is a non-empty text.
static std::optional<QString> string(const AXElementRef& element, const QString& attribute) {
    std::optional<AXValue> value;
    if (Accessibility::shared().copyAttributeValue(element, attribute, value) != AXError::Success || !value)
        return std::nullopt;
    const QString* text = value->text();
    // Empty text counts as absent, which lets `resolve` move on: an element with title "" and
    // description "Volume" ends up titled "Volume".
    if (!text || text->isEmpty()) return std::nullopt;
    return *text;
}

static AXElementRef elementAt(const AXElementRef& systemWide, double x, double y) {
    AXElementRef element;
    AXError status = Accessibility::shared().elementAtPosition(systemWide, static_cast<float>(x),
                                                               static_cast<float>(y), element);
    return status == AXError::Success ? element : nullptr;
}

std::optional<ResolvedItem> resolve(double x, double y) {
    if (!PermissionManager::hasAccessibility()) return std::nullopt;
    Accessibility& ax = Accessibility::shared();
    AXElementRef systemWide = ax.systemWide();
    // The limit has to be set before the hit test, the first request sent here; the element it
    // finds gets its own limit before its attributes are read.
    ax.setMessagingTimeout(systemWide, resolveTimeout);
    AXElementRef element = elementAt(systemWide, x, y);
    if (!element) return std::nullopt;
    ax.setMessagingTimeout(element, resolveTimeout);

    ResolvedItem item;
    item.title = string(element, QStringLiteral("AXTitle"));
    if (!item.title) item.title = string(element, QStringLiteral("AXDescription"));
    if (!item.title) item.title = string(element, QStringLiteral("AXHelp"));

    // Unless a positive process number arrives, the application fields are not filled in, but the
    // item is still returned. It is also returned when all three texts are absent, so callers must
    // allow for a missing title.
    qint32 pid = 0;
    ax.getPid(element, pid);
    item.pid = pid;
    if (pid > 0) {
        if (auto app = Workspace::shared().runningApplication(pid)) {
            item.bundleId = app->bundleIdentifier;
            item.appName = app->localizedName;
        }
    }
    return item;
}

// The action names when the request succeeds with a list of texts.
static std::optional<QStringList> actionNames(const AXElementRef& element) {
    std::optional<AXValue> value;
    if (Accessibility::shared().copyActionNames(element, value) != AXError::Success || !value)
        return std::nullopt;
    const auto* list = value->list();
    if (!list) return std::nullopt;
    QStringList names;
    for (const AXValue& entry : *list) {
        const QString* name = entry.text();
        // One entry that is not text discards the whole list, and `press` then goes on to the
        // parent.
        if (!name) return std::nullopt;
        names.append(*name);
    }
    return names;
}

// Null both when the request fails and when there is no parent; either way the climb in `press`
// ends.
static AXElementRef parentOf(const AXElementRef& element) {
    std::optional<AXValue> value;
    if (Accessibility::shared().copyAttributeValue(element, QStringLiteral("AXParent"), value) !=
            AXError::Success ||
        !value)
        return nullptr;
    const AXElementRef* parent = value->element();
    return parent ? *parent : nullptr;
}

bool press(double x, double y) {
    if (!PermissionManager::hasAccessibility()) return false;
    Accessibility& ax = Accessibility::shared();
    AXElementRef element = elementAt(ax.systemWide(), x, y);
    if (!element) return false;

    static const QStringList preferred = {QStringLiteral("AXPress"), QStringLiteral("AXShowMenu"),
                                          QStringLiteral("AXOpen"), QStringLiteral("AXPick")};
    constexpr int kLevels = 6;  // the element and five ancestors
    for (int level = 0; level < kLevels; ++level) {
        if (auto names = actionNames(element)) {
            // The order of `preferred` decides, not the order the application lists: an element
            // offering AXShowMenu and AXPress is sent AXPress. Nearness comes before preference,
            // though, so AXPick on the element is tried before AXPress on its parent.
            for (const QString& action : preferred) {
                if (!names->contains(action)) continue;
                AXError status = ax.performAction(element, action);
                // Stopping at CannotComplete keeps a press already being handled from being
                // followed by a second action. Any other failure moves on to the next preferred
                // action, then to the parent.
                if (status == AXError::Success || status == AXError::CannotComplete) return true;
            }
        }
        element = parentOf(element);
        if (!element) return false;
    }
    return false;
}

}  // namespace AXResolver
