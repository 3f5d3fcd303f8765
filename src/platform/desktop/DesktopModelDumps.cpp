// The dumps a script asks for: one JSON object each, on one line.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace platform::desktop {

namespace {

// Writes the model's state as compact JSON for scripts. The dumps collect their data through the
// model's public readers, which take the lock themselves, so nothing here may be called with the
// mutex held. As each read locks separately, a change on another thread can fall between two parts
// of one dump. Brisel's process identifier is left out of the bar and window dumps, while the
// other applications keep theirs.
QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// The entries of one of Brisel's submenus, as the rows of a menu are dumped.
QJsonArray submenuRows(const Menu& menu) {
    QJsonArray rows;
    // Goes one level deep: an entry with a submenu of its own is flagged, but its rows are not
    // listed.
    for (const auto& item : menu.items) {
        QJsonObject r{{QStringLiteral("title"), item->title},
                      {QStringLiteral("separator"), item->isSeparatorItem}};
        if (!item->isSeparatorItem) {
            // An entry with neither an action nor a submenu is reported as disabled, whatever its
            // own flag says.
            r.insert(QStringLiteral("enabled"), item->enabled && (item->action || item->submenu));
            r.insert(QStringLiteral("checked"), item->state == MenuItemState::On);
            r.insert(QStringLiteral("submenu"), item->submenu != nullptr);
            r.insert(QStringLiteral("key"), item->keyEquivalent);
        }
        rows.append(r);
    }
    return rows;
}

}  // namespace

QByteArray DesktopModel::dumpBar() const {
    QJsonArray items;
    for (const auto& item : barItems()) {
        if (!item.onScreen) continue;
        // QJsonValue has no constructor for unsigned numbers, so the window number is widened to
        // qint64, which holds every quint32.
        QJsonObject entry{{QStringLiteral("window"), qint64(item.window)},
                          {QStringLiteral("owner"), item.owner},
                          {QStringLiteral("name"), item.name},
                          {QStringLiteral("pid"), item.pid},
                          {QStringLiteral("x"), item.x},
                          {QStringLiteral("width"), item.width},
                          {QStringLiteral("position"), item.position},
                          {QStringLiteral("fixed"), item.fixed},
                          {QStringLiteral("own"), item.own},
                          {QStringLiteral("onDisplay"), item.onDisplay},
                          {QStringLiteral("onScreen"), item.onScreen}};
        if (item.own) {
            // Brisel's own process identifier differs from run to run.
            entry.remove(QStringLiteral("pid"));
            // What the button shows: its image by the image's description, its title, its dimmed look.
            const ItemLook look = ownItemLook(item.window);
            // An item without an image gives an empty string, so the key is present for every own
            // item.
            entry.insert(QStringLiteral("image"),
                         look.image.isNull() ? QString() : look.image.text(QStringLiteral("description")));
            entry.insert(QStringLiteral("title"), look.title);
            entry.insert(QStringLiteral("dimmed"), look.appearsDisabled);
        }
        items.append(entry);
    }
    QJsonArray hidden;
    for (const auto& item : barItems()) {
        if (item.onScreen) continue;
        // Items that left the row are listed by identity only, without a place or width, and with
        // both flags written as false.
        hidden.append(QJsonObject{{QStringLiteral("window"), qint64(item.window)},
                                  {QStringLiteral("owner"), item.owner},
                                  {QStringLiteral("name"), item.name},
                                  {QStringLiteral("onDisplay"), false},
                                  {QStringLiteral("onScreen"), false}});
    }
    return compact({{QStringLiteral("items"), items},
                    {QStringLiteral("hidden"), hidden},
                    {QStringLiteral("displayWidth"), mainDisplayWidth()},
                    {QStringLiteral("menuBarHeight"), menuBarHeight()},
                    {QStringLiteral("active"), activeApplicationName()}});
}

QByteArray DesktopModel::dumpWindows() const {
    const auto list = windowList(0);
    const ValueList* entries = list ? list->toArray() : nullptr;
    // A missing list gives the same shape as an empty one, so a script finds the array either way.
    if (!entries) return QByteArray("{\"windows\":[]}");
    // Brisel's own process identifier differs from run to run, so its windows are dumped without it.
    const QString pidKey = QStringLiteral("kCGWindowOwnerPID");
    // pidOf always has a number for this name, so the 0 is never used.
    const Value ownPid(static_cast<qint64>(pidOf(QStringLiteral("Brisel")).value_or(0)));
    ValueList windows;
    windows.reserve(entries->size());
    for (const Value& window : *entries) {
        const Value* pid = window.find(pidKey);
        // Entries of other owners, and those that name no process, are passed on unchanged.
        if (!pid || !(*pid == ownPid)) {
            windows.push_back(window);
            continue;
        }
        // Finding the key above showed that this entry is a dictionary. The key is erased from a
        // copy, because the list itself is only read.
        ValueMap entry = *window.toDictionary();
        entry.erase(pidKey);
        windows.emplace_back(std::move(entry));
    }
    // The entries are Value objects rather than Qt's JSON types, so the outer object is put
    // together as text around what toJson gives.
    return QByteArray("{\"windows\":") + toJson(Value(std::move(windows)), true) + "}";
}

QByteArray DesktopModel::dumpMenu() const {
    const auto menu = openMenu();
    if (!menu) return compact({{QStringLiteral("open"), false}});
    // The rows of an open menu only say whether there is a submenu. Its entries come from the
    // tracked Menu, which exists for Brisel's own menus and may be gone by this second read.
    const std::shared_ptr<Menu> own = menu->own ? trackedMenu() : nullptr;
    QJsonArray rows;
    for (const auto& row : menu->rows) {
        QJsonObject r{{QStringLiteral("title"), row.title}, {QStringLiteral("separator"), row.separator}};
        if (!row.separator) {
            r.insert(QStringLiteral("enabled"), row.enabled);
            r.insert(QStringLiteral("checked"), row.checked);
            r.insert(QStringLiteral("submenu"), row.hasSubmenu);
            r.insert(QStringLiteral("key"), row.keyEquivalent);
            // The entry is looked up by its title, and only when a tracked menu was found;
            // otherwise the row keeps its submenu flag without listing the entries.
            const auto entry = own && row.hasSubmenu ? own->find(row.title) : nullptr;
            if (entry && entry->submenu) r.insert(QStringLiteral("items"), submenuRows(*entry->submenu));
        }
        rows.append(r);
    }
    QJsonObject out{{QStringLiteral("open"), true},
                    {QStringLiteral("own"), menu->own},
                    {QStringLiteral("owner"), menu->owner},
                    {QStringLiteral("item"), qint64(menu->itemWindow)},
                    {QStringLiteral("items"), rows}};
    // An index outside the rows means that none is highlighted, and the key is then left out. With
    // three rows, 0 to 2 are accepted, while -1 and 3 are not.
    if (menu->highlighted >= 0 && menu->highlighted < static_cast<int>(menu->rows.size()))
        out.insert(QStringLiteral("highlighted"),
                   menu->rows[static_cast<std::size_t>(menu->highlighted)].title);
    // Written only when true, so a missing key means left to right.
    if (menu->rightToLeft) out.insert(QStringLiteral("rightToLeft"), true);
    return compact(out);
}

QByteArray DesktopModel::dumpDefaults() const {
    return QByteArray("{\"defaults\":") + toJson(Value(Defaults::standard().persistentDomain()), true) + "}";
}

QByteArray DesktopModel::dumpLog() const {
    QJsonArray entries;
    for (const auto& entry : log()) {
        QJsonObject object = entry.detail;
        // Kind and time are inserted after the detail was copied, so they replace any detail
        // stored under the same names.
        object.insert(QStringLiteral("kind"), entry.kind);
        // Rounded to three decimals: 1.23456 becomes 1234.56, then 1235, and is written as 1.235.
        object.insert(QStringLiteral("time"), std::round(entry.time * 1000) / 1000);
        entries.append(object);
    }
    return compact({{QStringLiteral("log"), entries}});
}

QByteArray DesktopModel::dumpPointer() const {
    // The pointer is read once, so both pairs of coordinates describe the same point even if it
    // moves meanwhile. Only the y direction and origin differ: on a main display 900 points high,
    // a global y of 12 is a screen y of 888.
    const QPointF global = pointer();
    const QPointF screen = toScreen(global);
    return compact({{QStringLiteral("x"), global.x()},
                    {QStringLiteral("y"), global.y()},
                    {QStringLiteral("screenX"), screen.x()},
                    {QStringLiteral("screenY"), screen.y()}});
}

}  // namespace platform::desktop
