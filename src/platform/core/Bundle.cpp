/*
 * Serves resources, texts and icons from a folder, on disk or compiled in. A text lookup goes from
 * `localizedString` to the bundle's table cache, on a miss through the candidate folders, and from
 * there to the parser. Path, names and language are fixed before a bundle is handed out as const;
 * only the table cache and the icon are filled later, the first under a mutex, the second under a
 * once flag.
 */
#include "platform/api/Bundle.h"

#include "platform/api/Defaults.h"
#include "platform/api/SystemLog.h"
#include "platform/core/LanguageMatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>

#include <mutex>

namespace platform {

namespace {

const QString kResourceRoot = QStringLiteral(":/resources");
const QString kDevelopmentLanguage = QStringLiteral("en");

using TablePtr = std::shared_ptr<const StringTable>;

// Reads and parses a table file; a table that is malformed keeps what it read and is reported.
TablePtr loadTable(const QString& filePath, QStringList* messages) {
    QFile file(filePath);
    // Null means the file could not be opened, which sends the caller on to its next candidate; a
    // malformed table is still returned and ends the search.
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto table = std::make_shared<const StringTable>(StringTable::parse(file.readAll()));
    if (!table->error().isEmpty())
        *messages << QStringLiteral("Strings table %1 is malformed (%2); entries read before the fault: %3")
                         .arg(filePath, table->error())
                         .arg(table->size());
    return table;
}

// Compiled-in resources never change, so every bundle shares one parse of each of their tables.
TablePtr resourceTable(const QString& filePath, QStringList* messages) {
    static std::mutex mutex;
    static QHash<QString, TablePtr> tables;
    // Held during the parse as well, so two bundles asking at once do not both read the file.
    // Messages come only from the call that parses, so a malformed compiled-in table is reported
    // once, not once per bundle.
    std::lock_guard lock(mutex);
    auto it = tables.constFind(filePath);
    if (it != tables.constEnd()) return *it;
    TablePtr table = loadTable(filePath, messages);
    tables.insert(filePath, table);
    return table;
}

QStringList languageFolders(const QString& path) {
    QStringList codes;
    const QStringList folders = QDir(path).entryList({QStringLiteral("*.lproj")}, QDir::Dirs, QDir::Name);
    // Six characters are the length of ".lproj": "de.lproj" gives "de".
    for (const QString& folder : folders) codes << folder.chopped(6);
    return codes;
}

// The texts of the "AppleLanguages" default, skipping any element that is no text.
QStringList storedLanguages() {
    QStringList codes;
    // Read as a plain array because `stringArrayForKey` is absent as soon as one element is no
    // text. Here ["de", 3, "en"] still gives "de" and "en".
    if (const std::optional<ValueList> list =
            Defaults::standard().arrayForKey(QStringLiteral("AppleLanguages"))) {
        for (const Value& element : *list) {
            if (std::optional<QString> code = element.toText()) codes << *code;
        }
    }
    return codes;
}

// A drawing of an icon, at the size the program's icon is drawn at (128 x 128).
QImage renderedIcon(const QString& svgFile) {
    constexpr int side = 128;
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) return QImage();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new `QImage` has uninitialised pixels, so without the fill the parts the drawing leaves
    // open would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

}  // namespace

struct Bundle::State {
    QString path;
    QString identifier;
    QString name;
    std::optional<QString> shortVersion;
    QString language;
    QStringList localizations;

    mutable std::mutex mutex;
    // Every table asked for, also the missing ones (null), so each file is looked at only once.
    mutable QHash<QString, TablePtr> tables;
    mutable std::once_flag iconOnce;
    mutable QImage icon;

    TablePtr table(const QString& tableName) const {
        // Collected under the lock and logged after its release, so that `systemLog` never runs
        // with the bundle's mutex held.
        QStringList messages;
        TablePtr found;
        {
            std::lock_guard lock(mutex);
            auto it = tables.constFind(tableName);
            if (it != tables.constEnd()) return *it;
            found = loadNamed(tableName, &messages);
            tables.insert(tableName, found);
        }
        for (const QString& message : messages) systemLog(message);
        return found;
    }

private:
    // The bundle's language folder first, then its own folder, then the development language's folder.
    TablePtr loadNamed(const QString& tableName, QStringList* messages) const {
        const QString fileName = tableName + QStringLiteral(".strings");
        QStringList candidates;
        // For language "de" and table "Localizable" under ":/resources" the order is
        // "de.lproj/Localizable.strings", "Localizable.strings", "en.lproj/Localizable.strings".
        // The first table that loads answers alone: a key it lacks is not looked up in the later
        // ones.
        if (!language.isEmpty()) candidates << path + u'/' + language + QStringLiteral(".lproj/") + fileName;
        candidates << path + u'/' + fileName;
        if (language != kDevelopmentLanguage && localizations.contains(kDevelopmentLanguage))
            candidates << path + u'/' + kDevelopmentLanguage + QStringLiteral(".lproj/") + fileName;
        for (const QString& candidate : candidates) {
            if (!QFileInfo::exists(candidate)) continue;
            // A leading colon marks a path in Qt's resource system, whose parse is shared. A table
            // on disk is parsed for each bundle and then kept, so a later edit of the file is not
            // seen by a bundle that has read it.
            TablePtr loaded = candidate.startsWith(u':') ? resourceTable(candidate, messages)
                                                         : loadTable(candidate, messages);
            if (loaded) return loaded;
        }
        return nullptr;
    }
};

struct BundleAccess {
    static std::shared_ptr<const Bundle> make(std::unique_ptr<Bundle::State> state) {
        // The constructor is private, so make_shared cannot reach it.
        std::shared_ptr<Bundle> bundle(new Bundle());
        bundle->state = std::move(state);
        return bundle;
    }

    static std::shared_ptr<const Bundle> makeMain() {
        auto state = std::make_unique<Bundle::State>();
        state->path = kResourceRoot;
        state->identifier = QStringLiteral("de.kalvun.Brisel");
        state->name = QStringLiteral("Brisel");
        state->shortVersion = QStringLiteral(BRISEL_VERSION);
        state->localizations = languageFolders(kResourceRoot);
        // Reads the standard defaults, so their file has to be set before the first call of
        // `Bundle::main()`; otherwise a stored language choice is missed.
        state->language =
            chooseLanguage(storedLanguages(), QLocale::system().uiLanguages(), state->localizations);
        return make(std::move(state));
    }
};

// Defaulted here because `State` is incomplete in the header, and destroying the `unique_ptr`
// needs the full type.
Bundle::Bundle() = default;
Bundle::~Bundle() = default;

std::shared_ptr<const Bundle> Bundle::main() {
    // Built once on first use, so a change to "AppleLanguages" during the run does not alter this
    // bundle's language.
    static const std::shared_ptr<const Bundle> bundle = BundleAccess::makeMain();
    return bundle;
}

std::shared_ptr<const Bundle> Bundle::atPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return nullptr;
    auto state = std::make_unique<State>();
    state->path = QDir::cleanPath(path);
    state->name = info.completeBaseName();
    state->localizations = languageFolders(state->path);
    // A language folder speaks its own language: "de.lproj" gives "de", and its tables are found
    // directly in the folder. A folder with no language folders inside keeps an empty language,
    // and lookups then use only the folder itself.
    if (info.suffix() == u"lproj")
        state->language = info.completeBaseName();
    else if (!state->localizations.isEmpty())
        state->language = chooseLanguage({}, QLocale::system().uiLanguages(), state->localizations);
    return BundleAccess::make(std::move(state));
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& type) const {
    if (name.isEmpty()) return std::nullopt;
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    // The bundle's own folder comes before its language folder here, the reverse of the table
    // search, and there is no fallback to "en". Name "de" with type "lproj" gives the folder path
    // that `atPath` accepts.
    QString candidate = state->path + u'/' + fileName;
    if (QFileInfo::exists(candidate)) return candidate;
    if (!state->language.isEmpty()) {
        candidate = state->path + u'/' + state->language + QStringLiteral(".lproj/") + fileName;
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return std::nullopt;
}

QString Bundle::localizedString(const QString& key, const QString& value, const QString& table) const {
    const TablePtr found = state->table(table.isEmpty() ? QStringLiteral("Localizable") : table);
    if (found) {
        // Tests whether the entry exists, not whether it has text, so an entry with an empty text
        // is returned as it is.
        if (std::optional<QString> text = found->value(key)) return *text;
    }
    return value.isEmpty() ? key : value;
}

QString Bundle::path() const { return state->path; }
QString Bundle::identifier() const { return state->identifier; }
QString Bundle::name() const { return state->name; }
std::optional<QString> Bundle::shortVersionString() const { return state->shortVersion; }
QString Bundle::language() const { return state->language; }
QStringList Bundle::localizations() const { return state->localizations; }

QImage Bundle::icon() const {
    std::call_once(state->iconOnce, [this] {
        const QString picture = state->path + QStringLiteral("/AppIcon.png");
        if (QFileInfo::exists(picture)) state->icon = QImage(picture);
        const QString drawing = state->path + QStringLiteral("/AppIcon.svg");
        // A null image covers both a missing PNG and one that cannot be decoded, so either falls
        // back to the drawing. A null result is kept too; the files are not tried again.
        if (state->icon.isNull() && QFileInfo::exists(drawing)) state->icon = renderedIcon(drawing);
    });
    return state->icon;
}

}  // namespace platform
