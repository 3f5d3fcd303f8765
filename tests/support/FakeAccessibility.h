/*
 * Answers accessibility calls from element objects that a test fills in, and records what was
 * asked. Methods that need an element's data cast the reference back to the fake type and read
 * that object's maps, so a null or foreign element takes the failure path. The request counter
 * rises for hit tests, attribute reads, action-name reads and actions, but not for trust checks,
 * element lookups, process ids or timeouts. One mutex serialises the overridden methods, so the
 * code under test may call them from several threads.
 */
#pragma once
// Accessibility over elements the test builds: attributes with their statuses, action names, the
// status each action answers, owning process, and one element standing at every point; and the trust
// check, which a prompt can grant. Counts every request so a test can tell that none was made.

#include "platform/api/Accessibility.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace testSupport {

struct FakeElement : platform::AXElement {
    using Answer = std::pair<platform::AXError, std::optional<platform::AXValue>>;

    std::map<QString, Answer> attributes;
    // Absent: the action-names request fails.
    std::optional<Answer> actionNames;
    // Holds only the actions that should answer something special. A name not listed here
    // succeeds, whether or not setActions advertised it.
    std::map<QString, platform::AXError> actionStatus;
    platform::AXError pidStatus = platform::AXError::Success;
    qint32 pid = 0;
    float timeout = 0;

    void setText(const QString& attribute, const QString& text) {
        attributes[attribute] = {platform::AXError::Success, platform::AXValue{text}};
    }
    // An empty list is still a successful answer with no names in it, which is a different case
    // from leaving actionNames absent.
    void setActions(const QStringList& names) {
        std::vector<platform::AXValue> list;
        for (const QString& name : names) list.push_back(platform::AXValue{name});
        actionNames = Answer{platform::AXError::Success, platform::AXValue{list}};
    }
    void setParent(const std::shared_ptr<FakeElement>& parent) {
        attributes[QStringLiteral("AXParent")] = {platform::AXError::Success,
                                                  platform::AXValue{platform::AXElementRef(parent)}};
    }
};
using FakeElementRef = std::shared_ptr<FakeElement>;

class FakeAccessibility : public platform::Accessibility {
public:
    bool isProcessTrusted(bool prompt) override {
        std::lock_guard lock(mutex);
        checks.push_back(prompt);
        // The grant is permanent. With trusted false and grantOnPrompt true, checks with false,
        // true, false answer false, true, true.
        if (prompt && grantOnPrompt) trusted = true;
        return trusted;
    }

    platform::AXElementRef systemWide() override {
        std::lock_guard lock(mutex);
        return systemWideElement;
    }
    platform::AXElementRef application(qint32 pid) override {
        std::lock_guard lock(mutex);
        auto it = applications.find(pid);
        return it == applications.end() ? nullptr : it->second;
    }
    platform::AXError elementAtPosition(const platform::AXElementRef& element, float x, float y,
                                        platform::AXElementRef& out) override {
        std::lock_guard lock(mutex);
        ++requests;
        hitTests.push_back({element.get(), x, y});
        // The point is recorded but not used to choose the element. The element is handed out even
        // when hitStatus is an error, so a test that wants a failure without an element leaves
        // hitElement null.
        out = hitElement;
        return hitStatus;
    }
    // The read is counted and its name recorded before anything can fail. A stored entry delivers
    // its value together with its status, even an error status; an attribute with no entry answers
    // NoValue and leaves out as the caller passed it.
    platform::AXError copyAttributeValue(const platform::AXElementRef& element, const QString& attribute,
                                         std::optional<platform::AXValue>& out) override {
        std::lock_guard lock(mutex);
        ++requests;
        attributeReads.push_back(attribute);
        auto* fake = dynamic_cast<FakeElement*>(element.get());
        if (!fake) return platform::AXError::InvalidUIElement;
        auto it = fake->attributes.find(attribute);
        if (it == fake->attributes.end()) return platform::AXError::NoValue;
        out = it->second.second;
        return it->second.first;
    }
    platform::AXError copyActionNames(const platform::AXElementRef& element,
                                      std::optional<platform::AXValue>& out) override {
        std::lock_guard lock(mutex);
        ++requests;
        auto* fake = dynamic_cast<FakeElement*>(element.get());
        if (!fake || !fake->actionNames) return platform::AXError::Failure;
        out = fake->actionNames->second;
        return fake->actionNames->first;
    }
    platform::AXError performAction(const platform::AXElementRef& element, const QString& action) override {
        std::lock_guard lock(mutex);
        ++requests;
        auto* fake = dynamic_cast<FakeElement*>(element.get());
        // Recorded before the cast is checked, so an action on a null or foreign element appears
        // with a null element.
        performed.push_back({fake, action});
        if (!fake) return platform::AXError::InvalidUIElement;
        auto it = fake->actionStatus.find(action);
        return it == fake->actionStatus.end() ? platform::AXError::Success : it->second;
    }
    // Writes out only on success; after a Failure the caller's variable keeps its old value.
    platform::AXError getPid(const platform::AXElementRef& element, qint32& out) override {
        std::lock_guard lock(mutex);
        auto* fake = dynamic_cast<FakeElement*>(element.get());
        if (!fake || fake->pidStatus != platform::AXError::Success) return platform::AXError::Failure;
        out = fake->pid;
        return platform::AXError::Success;
    }
    platform::AXError setMessagingTimeout(const platform::AXElementRef& element, float seconds) override {
        std::lock_guard lock(mutex);
        if (auto* fake = dynamic_cast<FakeElement*>(element.get())) fake->timeout = seconds;
        return platform::AXError::Success;
    }

    struct HitTest {
        // Good for comparing identity only: the bare pointer does not keep the element alive.
        platform::AXElement* element;
        float x;
        float y;
    };
    struct Performed {
        FakeElement* element;
        QString action;
    };

    bool trusted = true;
    // A prompting trust check grants the trust.
    bool grantOnPrompt = false;
    // The `prompt` argument of every trust check.
    std::vector<bool> checks;
    FakeElementRef systemWideElement = std::make_shared<FakeElement>();
    platform::AXElementRef hitElement;
    platform::AXError hitStatus = platform::AXError::Success;
    std::map<qint32, platform::AXElementRef> applications;

    int requests = 0;
    std::vector<HitTest> hitTests;
    std::vector<QString> attributeReads;
    std::vector<Performed> performed;

private:
    // Private, so a test that sets or reads the public fields does so without the lock and must do
    // it while no other thread is calling.
    std::mutex mutex;
};

}  // namespace testSupport
