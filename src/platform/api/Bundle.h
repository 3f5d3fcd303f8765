#pragma once
// Bundles and their string tables. The main bundle holds the program's resources (compiled in with Qt's
// resource system, root ":/"), its identifier, name, version and icon; a language folder
// "<code>.lproj" holds string tables such as "Localizable.strings". Lookups are thread-safe.

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

class StringTable;

class Bundle {
public:
    // The program's bundle. Its own language is the one the program started in: the first code of the
    // stored "AppleLanguages" default that has a folder, else the first of the session's UI languages
    // that has one, else "en"; its lookups read that language's tables.
    static std::shared_ptr<const Bundle> main();

    // A bundle made at a folder (for example a language folder found by `pathForResource`); absent when
    // there is no such folder.
    static std::shared_ptr<const Bundle> atPath(const QString& path);

    // The path of a resource "<name>.<type>" in this bundle's resource folder, absent when there is none.
    std::optional<QString> pathForResource(const QString& name, const QString& type) const;

    // The text of `key` in the table `table` (default "Localizable"), or `value` when given and the
    // table has no entry, else the key itself.
    QString localizedString(const QString& key, const QString& value = QString(),
                            const QString& table = QStringLiteral("Localizable")) const;

    QString path() const;
    QString identifier() const;  // "de.kalvun.Brisel" for the main bundle
    QString name() const;        // "Brisel"
    std::optional<QString> shortVersionString() const;
    // "AppIcon.png" in the bundle's folder, else its "AppIcon.svg" drawn; null when it has neither.
    QImage icon() const;
    // The code of the language this bundle's lookups read ("en" for the main bundle by default).
    QString language() const;
    // The codes that have a language folder in this bundle.
    QStringList localizations() const;

    ~Bundle();

private:
    Bundle();
    struct State;
    std::unique_ptr<State> state;
    friend struct BundleAccess;
};

// One parsed table in the strings format: `"key" = "value";` lines, comments, backslash escapes, UTF-8.
// A table that does not parse keeps the entries read before the fault and records the fault.
class StringTable {
public:
    static StringTable parse(const QByteArray& utf8);
    std::optional<QString> value(const QString& key) const;
    qsizetype size() const;
    QStringList keys() const;
    // Empty when the table parsed whole; else what went wrong and at which line.
    QString error() const;

private:
    std::shared_ptr<const QHash<QString, QString>> entries;
    QStringList order;
    QString fault;
};

}  // namespace platform
