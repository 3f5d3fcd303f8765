/*
 * Writes and reads the text of desktop entries, in which an Exec argument carries two layers of
 * escaping. For an argument to come back unchanged, quoteExecArgument has to run before
 * escapeEntryValue on writing; reading peels the layers in reverse, readMainGroup undoing the
 * value escapes and execProgram the quotes. The functions share no state, so that order is all
 * that ties them together.
 */
#include "platform/services/DesktopEntry.h"

namespace platform::services {

QString quoteExecArgument(const QString& argument) {
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += u'"';
    for (const QChar c : argument) {
        // A percent sign is doubled, not given a backslash, because field codes are a separate
        // matter from quoting: 50% becomes "50%%".
        if (c == u'%') {
            quoted += QStringLiteral("%%");
            continue;
        }
        // The characters that keep a meaning inside double quotes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// Works on the whole value, quotes included: the argument a\b is "a\\b" once quoted and "a\\\\b"
// after this.
QString escapeEntryValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                escaped += QStringLiteral("\\\\");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            case u'\t':
                escaped += QStringLiteral("\\t");
                break;
            case u'\r':
                escaped += QStringLiteral("\\r");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

namespace {

QString unescapeEntryValue(const QString& value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept; without the size check
        // the next `at` would read out of range.
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        // Reads \s as a blank although escapeEntryValue never writes it; a character not listed
        // stands for itself, which turns a doubled backslash into one.
        text += next == u's'   ? QChar(u' ')
                : next == u'n' ? QChar(u'\n')
                : next == u't' ? QChar(u'\t')
                : next == u'r' ? QChar(u'\r')
                               : next;
    }
    return text;
}

}  // namespace

std::optional<QHash<QString, QString>> readMainGroup(const QByteArray& contents) {
    QHash<QString, QString> values;
    bool found = false;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            found = found || inMainGroup;
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without '=' (-1) and lines with an empty key (0).
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (key.contains(u'[') || values.contains(key)) continue;
        // Trimming comes before unescaping, so that a leading blank written as \s survives.
        values.insert(key, unescapeEntryValue(line.mid(equals + 1).trimmed()));
    }
    if (!found) return std::nullopt;
    return values;
}

std::optional<QString> execProgram(const QString& exec) {
    const QString value = exec.trimmed();
    if (value.isEmpty()) return std::nullopt;
    QString program;
    if (value.startsWith(u'"')) {
        // Inside double quotes a backslash takes the next '"', '`', '$' or '\\' literally.
        qsizetype i = 1;
        for (; i < value.size() && value.at(i) != u'"'; ++i) {
            if (value.at(i) == u'\\' && i + 1 < value.size() &&
                QStringLiteral("\"`$\\").contains(value.at(i + 1)))
                ++i;
            program += value.at(i);
        }
        // The loop ran to the end without meeting a closing quote.
        if (i == value.size()) return std::nullopt;
    } else {
        for (const QChar c : value) {
            if (c == u' ' || c == u'\t') break;
            program += c;
        }
    }
    // Done after unquoting, for both forms; "%%%%" gives "%%".
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return program;
}

}  // namespace platform::services
