#include "platform/api/Menu.h"

namespace platform {

MenuItem::MenuItem(QString title, Action action, QString keyEquivalent)
    : title(std::move(title)), action(std::move(action)), keyEquivalent(std::move(keyEquivalent)) {}

std::shared_ptr<MenuItem> MenuItem::separator() {
    auto item = std::make_shared<MenuItem>();
    item->isSeparatorItem = true;
    item->enabled = false;
    return item;
}

std::shared_ptr<MenuItem> Menu::addItem(QString title, MenuItem::Action action, QString keyEquivalent) {
    auto item = std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent));
    items.push_back(item);
    return item;
}

void Menu::addSeparator() { items.push_back(MenuItem::separator()); }

std::shared_ptr<MenuItem> Menu::find(const QString& title) const {
    for (const auto& item : items) {
        if (!item->isSeparatorItem && item->title == title) return item;
        if (item->submenu) {
            if (auto found = item->submenu->find(title)) return found;
        }
    }
    return nullptr;
}

}  // namespace platform
