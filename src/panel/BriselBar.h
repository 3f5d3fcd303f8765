#pragma once
// The overflow panel's controller. It presents the panel, a borderless window that hangs right-aligned
// 6 points below the chevron, fades in, fits its height to its content (and again 0.4 s and 1.3 s after
// each presentation) and closes itself when it stops being the key window. Main thread only.
//
// It also holds the recognition and naming of menu-bar items as static functions: whether another
// application's menu-bar window becomes a panel item, the item's label, stable item key, Apple flag,
// picture and symbol, and the panel's sections. Those are callable from any thread; their only shared
// state is the label cache in the defaults.

#include "items/BarGroup.h"
#include "items/BarItem.h"
#include "items/MenuBarItemInfo.h"
#include "items/ResolvedItem.h"
#include "items/Stat.h"
#include "platform/api/Screens.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BriselBarView;
class QWidget;
namespace platform::ui {
class FloatingPanel;
}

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

    // The panel's fixed width, and its distance from the screen's edges and below the anchor.
    static constexpr double panelWidth = 308;
    static constexpr double minimumHeight = 120;

    // For tests and benchmarks: the window (absent before the first presentation) and its content.
    platform::ui::FloatingPanel* window() const;
    BriselBarView* content() const;

private:
    BriselBar();
    ~BriselBar();
    void makePanel();
    void positionPanel(double height);
    void resizeToFit();
    void windowDidResignKey();
    // The panel's height under an anchor whose bottom edge is at `anchorTop` (screen coordinates): the
    // content's where the anchor's screen holds it whole, down to its bottom edge; else what the screen
    // leaves above a margin at that edge, and the content scrolls.
    double heightBelow(double anchorTop) const;
    double fittingHeight() const;
    // The first screen the anchor meets, else the main screen.
    std::optional<platform::Screen> anchorScreen() const;

    std::unique_ptr<platform::ui::FloatingPanel> panel;
    QPointer<QWidget> container;
    QPointer<QWidget> host;  // the BriselBarView
    QRectF anchor;
    std::shared_ptr<bool> alive;
};
