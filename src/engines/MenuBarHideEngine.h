#pragma once
// Hides other applications' menu-bar items through the system's private menu-bar framework: while an
// assessment-mode assertion is active, only the applications and system items of its configuration
// keep their items in the menu bar. Also holds the fixed lists that engine mode works with. Main
// thread only.

#include "platform/api/DynamicRuntime.h"
#include "platform/api/Value.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MenuBarHideEngine : public std::enable_shared_from_this<MenuBarHideEngine> {
public:
    struct SystemItem {
        int id = 0;        // the framework's system-item number
        QString labelKey;  // looked up with L()
        QString symbol;
    };

    using Completion = platform::ErrorHandler;

    // Loads the framework on first use; kept until the process ends.
    static MenuBarHideEngine& shared();
    // An engine over the given runtime, for tests; the program uses `shared()`.
    static std::shared_ptr<MenuBarHideEngine> make(platform::DynamicRuntime& runtime);

    static const QString frameworkPath;
    static const QString configInit;
    static const QString errorDomain;
    // The numbers 0 to 63: every system item allowed.
    static const platform::ValueList& allowedSystemItems();
    // The system items that the settings offer to hide, in the order of the settings page.
    static const std::vector<SystemItem>& knownSystemItems();
    // Always allowed by every restriction.
    static const QStringList& mandatoryBundleIDs();
    static const QStringList& spotlightBundleIDs();
    // `mandatoryBundleIDs()` followed by `spotlightBundleIDs()`.
    static const QStringList& alwaysAllowedBundleIDs();

    // The numbers 0 to 63, ascending, without those in `hiding`.
    static platform::ValueList allowedSystemItems(const QSet<int>& hiding);

    bool isAvailable() const { return assertionClass && configClass; }

    // Activates a new assertion that keeps `keepVisibleBundleIDs` (besides the mandatory ones) and the
    // given system items. The completion runs on the main thread: before this returns for the engine's
    // own errors (code 1: no framework, code 2: no configuration), later otherwise. Activations that
    // complete out of order never undo a newer one: a restriction that completes after a newer one has
    // taken effect, or after a later `release()`, is invalidated at once and completes without error.
    void restrict(const QStringList& keepVisibleBundleIDs,
                  const platform::ValueList& allowedSystemItems = MenuBarHideEngine::allowedSystemItems(),
                  Completion completion = {});
    // Ends every restriction, also one whose activation is still pending.
    void release();

    // The assertion that currently restricts the menu bar, if any.
    const platform::ObjectRef& active() const { return activeAssertion; }

    // Only `make` can construct an engine.
    class ConstructionKey {
        friend class MenuBarHideEngine;
        ConstructionKey() = default;
    };
    MenuBarHideEngine(ConstructionKey, platform::DynamicRuntime& runtime);

private:
    void activationCompleted(std::uint64_t request, const platform::ObjectRef& assertion,
                             const std::optional<platform::Error>& error, const Completion& completion);

    platform::ClassRef assertionClass;
    platform::ClassRef configClass;
    platform::ObjectRef activeAssertion;
    bool released = false;
    // Counts the restrictions whose activation was sent.
    std::uint64_t newestRequest = 0;
    // Requests up to this one are superseded: a newer one took effect, or a release came after them.
    std::uint64_t supersededRequest = 0;
};
