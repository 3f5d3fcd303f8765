/*
 * Picks a folder name by reducing a language code to language, script and region, then trying
 * spellings from the most specific to the least. Preferred codes and, as a last resort, folder
 * names go through the same parser, so aliases meet on either side. A match is returned in the
 * available list's own spelling, not in that of the code.
 */
#include "platform/core/LanguageMatch.h"

namespace platform {

namespace {

struct LanguageTag {
    QString language;  // lower case
    QString script;    // title case, e.g. "Hant"
    QString region;    // upper case, e.g. "BR"
};

LanguageTag parseTag(QString code) {
    // Locale names from the environment carry an encoding and a modifier: "de_DE.UTF-8@euro".
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == u'.' || code[i] == u'@') {
            code.truncate(i);
            break;
        }
    }
    code.replace(u'_', u'-');
    const QStringList parts = code.split(u'-', Qt::SkipEmptyParts);
    LanguageTag tag;
    if (parts.isEmpty()) return tag;
    tag.language = parts.first().toLower();
    // A four-character part counts as the script only before a region; the first part of two or
    // three characters is the region, and anything else is ignored. So "sr-latn-rs" gives sr,
    // Latn, RS.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.size() == 4 && tag.script.isEmpty() && tag.region.isEmpty()) {
            tag.script = part.left(1).toUpper() + part.mid(1).toLower();
        } else if ((part.size() == 2 || part.size() == 3) && tag.region.isEmpty()) {
            tag.region = part.toUpper();
        }
    }
    // Old and macro-language codes of languages whose folders go by another code.
    if (tag.language == u"iw") tag.language = QStringLiteral("he");
    if (tag.language == u"in") tag.language = QStringLiteral("id");
    if (tag.language == u"no" || tag.language == u"nn") tag.language = QStringLiteral("nb");
    if (tag.language == u"zh" && tag.script.isEmpty()) {
        const bool traditional = tag.region == u"TW" || tag.region == u"HK" || tag.region == u"MO";
        tag.script = traditional ? QStringLiteral("Hant") : QStringLiteral("Hans");
    }
    return tag;
}

QString find(const QStringList& available, const QString& code) {
    for (const QString& folder : available) {
        if (folder.compare(code, Qt::CaseInsensitive) == 0) return folder;
    }
    return QString();
}

}  // namespace

QString matchLanguage(const QString& preferred, const QStringList& available) {
    const QString trimmed = preferred.trimmed();
    if (trimmed.isEmpty() || trimmed == u"C" || trimmed == u"POSIX" || trimmed.startsWith(u"C."))
        return QString();
    // Comes before parsing, which can rewrite a code: with a folder "no", the code "no" finds it
    // here, although parsing turns it into "nb".
    if (QString exact = find(available, trimmed); !exact.isEmpty()) return exact;

    const LanguageTag tag = parseTag(trimmed);
    if (tag.language.isEmpty()) return QString();
    const QString& l = tag.language;
    QStringList candidates;
    // "zh_TW" yields zh-Hant-TW, zh-Hant, zh-TW, zh, in this order.
    if (!tag.script.isEmpty() && !tag.region.isEmpty())
        candidates << l + u'-' + tag.script + u'-' + tag.region;
    if (!tag.script.isEmpty()) candidates << l + u'-' + tag.script;
    if (!tag.region.isEmpty()) candidates << l + u'-' + tag.region;
    candidates << l;
    for (const QString& candidate : candidates) {
        if (QString folder = find(available, candidate); !folder.isEmpty()) return folder;
    }
    // With only "pt-PT" available, "pt-BR" ends here; among several folders of the language the
    // first listed wins.
    for (const QString& folder : available) {
        if (parseTag(folder).language == l) return folder;
    }
    return QString();
}

QString chooseLanguage(const QStringList& stored, const QStringList& session, const QStringList& available) {
    for (const QStringList* list : {&stored, &session}) {
        for (const QString& code : *list) {
            if (QString folder = matchLanguage(code, available); !folder.isEmpty()) return folder;
        }
    }
    // Returned even when `available` holds no such folder.
    return QStringLiteral("en");
}

}  // namespace platform
