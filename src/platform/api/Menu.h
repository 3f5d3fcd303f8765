#pragma once
// Menus: a model of items with title, action, key equivalent, state, submenu, represented object and
// separators. Menus attached to a status item open on `performClick` and are tracked there; others open
// over a control through `PopUpMenus` (PopUpMenus.h).

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Menu;

enum class MenuItemState { Off, On, Mixed };

class MenuItem {
public:
    using Action = std::function<void(MenuItem& sender)>;

    MenuItem() = default;
    MenuItem(QString title, Action action, QString keyEquivalent = QString());
    static std::shared_ptr<MenuItem> separator();

    QString title;
    Action action;  // none: the item is disabled unless it has a submenu
    QString keyEquivalent;
    std::uint64_t keyEquivalentModifierMask = 1ull << 20;  // command
    MenuItemState state = MenuItemState::Off;
    std::shared_ptr<Menu> submenu;
    QVariant representedObject;
    bool isSeparatorItem = false;
    bool enabled = true;
};

class Menu {
public:
    explicit Menu(QString title = QString()) : title(std::move(title)) {}
    QString title;
    std::vector<std::shared_ptr<MenuItem>> items;
    // Drawn for a right-to-left interface language: titles and check marks from the right.
    bool rightToLeft = false;

    std::shared_ptr<MenuItem> addItem(QString title, MenuItem::Action action,
                                      QString keyEquivalent = QString());
    void addSeparator();
    // The first item with that title, searching submenus too; null when there is none.
    std::shared_ptr<MenuItem> find(const QString& title) const;
};

}  // namespace platform
