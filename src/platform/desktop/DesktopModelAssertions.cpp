// The private framework's assertions: while one is active its allow list hides items from the row.

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

#include <QJsonArray>

#include <algorithm>

namespace platform::desktop {

// Keeps the list of active assertions and lays the row out again when it changes. Being in the
// list is what makes an assertion active; there is no separate flag. Activation and invalidation
// follow one order: edit the list, log, lay out, then signal.
void DesktopModel::activateAssertion(std::uint64_t id, const std::vector<qint64>& allowedSystemItems,
                                     const QStringList& allowedBundleIds) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    Assertion assertion;
    assertion.id = id;
    assertion.allowedSystemItems.insert(allowedSystemItems.begin(), allowedSystemItems.end());
    for (const auto& bundle : allowedBundleIds) assertion.allowedBundleIds.insert(bundle);
    // An id has at most one entry. Activating id 7 twice leaves only the second allow list, and
    // one invalidation then ends it.
    s.assertions.erase(std::remove_if(s.assertions.begin(), s.assertions.end(),
                                      [&](const Assertion& a) { return a.id == id; }),
                       s.assertions.end());
    s.assertions.push_back(assertion);
    s.appendLog(QStringLiteral("assertion"),
                {{QStringLiteral("id"), qint64(id)},
                 {QStringLiteral("active"), true},
                 {QStringLiteral("bundles"), QJsonArray::fromStringList(allowedBundleIds)}});
    // The layout must follow the edit of the list, or the row would still reflect the old
    // assertions.
    relayout(scope);
    scope.emitChanged();
}

void DesktopModel::invalidateAssertion(std::uint64_t id) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    const auto before = s.assertions.size();
    s.assertions.erase(std::remove_if(s.assertions.begin(), s.assertions.end(),
                                      [&](const Assertion& a) { return a.id == id; }),
                       s.assertions.end());
    // An unchanged size means that the id wasn't active. A second invalidation therefore does no
    // layout and writes no log entry.
    if (s.assertions.size() == before) return;
    s.appendLog(QStringLiteral("assertion"),
                {{QStringLiteral("id"), qint64(id)}, {QStringLiteral("active"), false}});
    relayout(scope);
    scope.emitChanged();
}

bool DesktopModel::isAssertionActive(std::uint64_t id) const {
    std::lock_guard lock(mutex);
    return std::any_of(state->assertions.begin(), state->assertions.end(),
                       [&](const Assertion& a) { return a.id == id; });
}

}  // namespace platform::desktop
