#include "engines/MenuBarApps.h"

#include "base/PermissionManager.h"
#include "engines/MenuBarHideEngine.h"
#include "platform/api/Accessibility.h"
#include "platform/api/Workspace.h"

#include <QCollator>
#include <QCoreApplication>
#include <QHashFunctions>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace MenuBarApps {

using namespace platform;

static const QSet<QString>& systemBundleIDs() {
    static const QSet<QString> ids = [] {
        QSet<QString> set;
        for (const QString& id : MenuBarHideEngine::alwaysAllowedBundleIDs()) set.insert(id);
        return set;
    }();
    return ids;
}

// Asks twice: the application for its extras bar, then the bar for its children. Each request has
// its own limit, set beforehand, so a slow application can hold up the scan for about half a
// second (2 × 0.25 s). A failure, an empty list or a child that is not an element counts as no
// extras.
static bool appHasMenuBarExtra(qint32 pid) {
    Accessibility& ax = Accessibility::shared();
    AXElementRef app = ax.application(pid);
    if (!app) return false;
    ax.setMessagingTimeout(app, messagingTimeout);
    std::optional<AXValue> extras;
    if (ax.copyAttributeValue(app, QStringLiteral("AXExtrasMenuBar"), extras) != AXError::Success || !extras)
        return false;
    const AXElementRef* extrasElement = extras->element();
    if (!extrasElement || !*extrasElement) return false;
    ax.setMessagingTimeout(*extrasElement, messagingTimeout);
    std::optional<AXValue> children;
    if (ax.copyAttributeValue(*extrasElement, QStringLiteral("AXChildren"), children) != AXError::Success ||
        !children)
        return false;
    const auto* list = children->list();
    if (!list) return false;
    for (const AXValue& child : *list) {
        const AXElementRef* element = child.element();
        if (!element || !*element) return false;
    }
    return !list->empty();
}

// A localised, case-insensitive comparison. The C locale (also C.UTF-8) compares code points, which puts
// "Éclair" after "Zebra"; a process in it compares by the common collation of the language-neutral
// root, which is what English uses.
static QCollator nameCollator() {
    const QLocale locale;
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

std::vector<Entry> scanThirdParty() {
    std::vector<Entry> entries;
    if (!PermissionManager::hasAccessibility()) return entries;
    const qint64 ownPid = QCoreApplication::applicationPid();
    for (const RunningApplication& app : Workspace::shared().runningApplications()) {
        if (app.activationPolicy == ActivationPolicy::Prohibited) continue;
        if (app.processIdentifier == ownPid) continue;
        if (!app.bundleIdentifier) continue;
        if (systemBundleIDs().contains(*app.bundleIdentifier)) continue;
        // Kept last because it sends requests to another process; the tests above need only data
        // already at hand.
        if (!appHasMenuBarExtra(app.processIdentifier)) continue;
        entries.push_back(Entry{*app.bundleIdentifier, app.localizedName.value_or(*app.bundleIdentifier)});
    }
    QCollator collator = nameCollator();
    // Names that compare equal, such as "Notes" and "notes", stay in the order of the
    // running-application list.
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return entries;
}

// Runs a complete new scan; a caller that also needs the names should take both from one
// `scanThirdParty` result.
QStringList scanBundleIDs() {
    QStringList ids;
    for (const Entry& entry : scanThirdParty()) ids.append(entry.bundleID);
    return ids;
}

}  // namespace MenuBarApps

// Covers both fields that equality compares, so equal entries hash alike.
size_t qHash(const MenuBarApps::Entry& entry, size_t salt) {
    return qHashMulti(salt, entry.bundleID, entry.name);
}
