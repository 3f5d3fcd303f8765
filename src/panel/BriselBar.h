#pragma once
// The overflow panel's controller. For now it holds the recognition and naming of menu-bar items: it
// decides whether another application's menu-bar window becomes a panel item and gives the item its
// label, stable item key, Apple flag, picture and symbol, and sorts items into the panel's sections.
// Callable from any thread; the only shared state is the label cache in the defaults.

#include "items/BarGroup.h"
#include "items/BarItem.h"
#include "items/MenuBarItemInfo.h"
#include "items/ResolvedItem.h"
#include "items/Stat.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BriselBar {
public:
    // The single panel controller, made on first use.
    static BriselBar& shared();

    // Presents the panel with these groups under `near` (screen coordinates); the callbacks run when the
    // user clicks an item tile or a system tile. Presenting a visible panel again replaces its content.
    void show(std::vector<BarGroup> groups, const QRectF& near,
              std::function<void(const BarItem&)> onActivate, std::function<void(const Stat&)> onStat);
    // Stops the statistics sampler and orders the panel out; does not run `onClose`.
    void hide();
    bool isVisible() const;
    // Runs only when the panel hides itself on losing key status.
    std::function<void()> onClose;

    // The defaults key of the label cache: a dictionary from item key to label.
    static const QString labelCacheKey;
    // The heading of the section of other applications' items (not localised).
    static const QString appsGroupTitle;

    // Recognises every window in order, drops the refused ones and groups the rest.
    static std::vector<BarGroup> makeGroups(const std::vector<MenuBarItemInfo>& from);
    // One window as a panel item; absent when recognition refuses it. Reads accessibility at the
    // window's centre and captures its picture.
    static std::optional<BarItem> makeItem(const MenuBarItemInfo& from);
    // Other applications' items under "Apps" first, then the Apple items; empty sections left out.
    static std::vector<BarGroup> group(const std::vector<BarItem>& items);

    // The label rules (before any fallback); may be empty.
    static QString label(const MenuBarItemInfo& info, const std::optional<ResolvedItem>& resolved,
                         bool isApple);
    static std::optional<QString> moduleLabel(const QString& name);
    static std::optional<QString> friendlyName(const QString& bundle);
    // The text before the first ", ".
    static QString clean(const QString& text);
    // A shorter display name: fixed replacements, or one helper or agent suffix cut off.
    static QString cleanAppName(const QString& name);
    // The reading's application name through `cleanAppName`; absent when there is none, it is empty,
    // or it names the control centre.
    static std::optional<QString> appNameLabel(const std::optional<ResolvedItem>& resolved);
    // "n:NAME", else "b:BUNDLE#NAME", else "o:OWNER#LABEL".
    static QString stableKey(const MenuBarItemInfo& info, const std::optional<ResolvedItem>& resolved,
                             const QString& label);

    static std::optional<QString> cachedLabel(const QString& key);
    // Stores the label under the key unless it is stored already; safe against concurrent callers.
    static void cacheLabel(const QString& key, const QString& label);

    // The window's picture when Screen Recording is granted; `resolved` and `isApple` are not consulted.
    static std::optional<QImage> icon(const MenuBarItemInfo& info,
                                      const std::optional<ResolvedItem>& resolved, bool isApple);
    // The system symbol name for an Apple item, from keywords in its label and title.
    static QString symbol(const QString& label, const std::optional<ResolvedItem>& resolved);

private:
    BriselBar() = default;
    bool visible = false;
};
