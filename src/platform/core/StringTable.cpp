// The strings format: entries `"key" = "value";` with C comments, backslash escapes and, as the
// platform allows, unquoted keys and values made of letters, digits and _$+/:.- ; an entry `"key";`
// maps the key to itself. The first fault ends the table; the entries completed before it stay.

#include "platform/api/Bundle.h"

#include <QStringDecoder>

namespace platform {

namespace {

// The offset of the first byte that does not belong to well-formed UTF-8, or -1.
qsizetype firstInvalidUtf8(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // The bounds test comes first, so a sequence cut off by the end of the bytes counts as
    // malformed and is never read past.
    auto cont = [&](qsizetype k) { return k < n && (data[k] & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char b0 = data[i];
        if (b0 < 0x80) {
            ++i;
        } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(i + 1)) {
            // Lead bytes C0 and C1 are left out because they could only spell ASCII in two bytes:
            // C0 80 would be a second form of U+0000.
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(i + 1) && cont(i + 2) &&
                   !(b0 == 0xE0 && data[i + 1] < 0xA0) && !(b0 == 0xED && data[i + 1] >= 0xA0)) {
            // After E0 a second byte below A0 would be an overlong form, and after ED one from A0
            // up would encode a surrogate, as ED A0 80 does for U+D800.
            i += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3) &&
                   !(b0 == 0xF0 && data[i + 1] < 0x90) && !(b0 == 0xF4 && data[i + 1] >= 0x90)) {
            // After F0 a second byte below 90 would be overlong, and after F4 one from 90 up would
            // lie beyond U+10FFFF.
            i += 4;
        } else {
            return i;
        }
    }
    return -1;
}

bool isUnquotedCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u == '+' || u == '/' || u == ':' || u == '.' || u == '-';
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads the text once from front to back with a single position. It keeps a reference to the text,
// so the text must outlive the parser. After run, the results are taken from the public fields.
class StringsParser {
public:
    explicit StringsParser(const QString& text) : s(text) {}

    QHash<QString, QString> entries;
    // Holds each key once, at the place where it first appeared, since a hash has no order of its
    // own.
    QStringList order;
    // Empty as long as nothing went wrong.
    QString fault;

    // Each pass reads one whole entry. A helper that returns false has already recorded the fault,
    // so run just stops. The end of the text is a normal end only before a key.
    void run() {
        while (true) {
            if (!skipSpaceAndComments()) return;
            if (i >= s.size()) return;
            QString key;
            if (!token(&key, "a key")) return;
            if (!skipSpaceAndComments()) return;
            if (i < s.size() && s[i] == u';') {
                ++i;
                add(key, key);
                continue;
            }
            if (i >= s.size() || s[i] != u'=')
                return failAt(i, QStringLiteral("expected '=' after the key \"%1\"").arg(key));
            ++i;
            if (!skipSpaceAndComments()) return;
            QString value;
            if (!token(&value, "a value")) return;
            // An entry counts only with its ';': without it the value may have run on into the next
            // entries (a quote left open), so it is not trusted.
            const qsizetype valueEnd = i;
            if (!skipSpaceAndComments()) return;
            if (i >= s.size() || s[i] != u';')
                return failAt(valueEnd, QStringLiteral("expected ';' after the entry \"%1\"").arg(key));
            ++i;
            add(key, value);
        }
    }

    void failAt(qsizetype position, const QString& what) {
        // The first fault is kept, and later ones are ignored.
        if (!fault.isEmpty()) return;
        const qsizetype line = s.left(position).count(u'\n') + 1;
        fault = QStringLiteral("line %1: %2").arg(line).arg(what);
    }

private:
    const QString& s;
    qsizetype i = 0;

    void add(const QString& key, const QString& value) {
        auto it = entries.find(key);
        // A repeated key gets the new value but keeps its old place in the order.
        if (it == entries.end()) {
            entries.insert(key, value);
            order.append(key);
        } else {
            *it = value;  // a later entry wins
        }
    }

    // Returns false only for a comment that is never closed. A single '/' is left in place,
    // because it may begin an unquoted token.
    bool skipSpaceAndComments() {
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
                const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
                if (close < 0) {
                    failAt(i, QStringLiteral("unterminated comment"));
                    return false;
                }
                i = close + 2;
            } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'/') {
                while (i < s.size() && s[i] != u'\n') ++i;
            } else {
                break;
            }
        }
        return true;
    }

    // Leaves the position just behind the token. An unquoted token needs at least one character,
    // while a quoted one may be empty.
    bool token(QString* out, const char* what) {
        if (i < s.size() && s[i] == u'"') return quoted(out);
        const qsizetype start = i;
        while (i < s.size() && isUnquotedCharacter(s[i])) ++i;
        if (i == start) {
            if (i >= s.size())
                failAt(i, QStringLiteral("expected %1 before the end").arg(QLatin1String(what)));
            else
                failAt(i, QStringLiteral("expected %1, found '%2'").arg(QLatin1String(what), QString(s[i])));
            return false;
        }
        *out = s.mid(start, i - start);
        return true;
    }

    // Copies plain stretches whole and decodes the escapes between them. Line breaks may stand
    // inside the quotes. A string that is never closed is reported at its opening quote, since the
    // end of the text would say little about where the mistake is.
    bool quoted(QString* out) {
        const qsizetype start = i;
        ++i;  // opening quote
        QString text;
        while (true) {
            const qsizetype run = i;
            while (i < s.size() && s[i] != u'"' && s[i] != u'\\') ++i;
            // Empty when two escapes follow each other or the string has no plain text, and then
            // nothing is appended.
            text.append(QStringView(s).mid(run, i - run));
            if (i >= s.size()) {
                failAt(start, QStringLiteral("unterminated string"));
                return false;
            }
            if (s[i] == u'"') {
                ++i;
                *out = std::move(text);
                return true;
            }
            ++i;  // backslash
            if (i >= s.size()) {
                failAt(start, QStringLiteral("unterminated string"));
                return false;
            }
            const QChar e = s[i++];
            switch (e.unicode()) {
                case u'n':
                    text.append(u'\n');
                    break;
                case u't':
                    text.append(u'\t');
                    break;
                case u'r':
                    text.append(u'\r');
                    break;
                case u'a':
                    text.append(u'\a');
                    break;
                case u'b':
                    text.append(u'\b');
                    break;
                case u'f':
                    text.append(u'\f');
                    break;
                case u'v':
                    text.append(u'\v');
                    break;
                case u'U':
                case u'u': {
                    // Up to four hex digits: one UTF-16 code unit (pairs combine on their own).
                    int unit = 0;
                    int digits = 0;
                    // Fewer than four digits will do: \U41 followed by 'g' stops at the 'g' and
                    // gives 0x41, the letter A.
                    while (digits < 4 && i < s.size() && hexDigit(s[i]) >= 0) {
                        unit = unit * 16 + hexDigit(s[i++]);
                        ++digits;
                    }
                    if (digits == 0) {
                        failAt(i, QStringLiteral("\\%1 needs hex digits").arg(e));
                        return false;
                    }
                    text.append(QChar(static_cast<char16_t>(unit)));
                    break;
                }
                default:
                    if (e >= u'0' && e <= u'7') {
                        int code = e.unicode() - u'0';
                        // Up to two more octal digits: \101 gives (1 * 8 + 0) * 8 + 1 = 65, the
                        // letter A. The largest, \777, is 511 and still fits one code unit.
                        for (int k = 0; k < 2 && i < s.size() && s[i] >= u'0' && s[i] <= u'7'; ++k)
                            code = code * 8 + (s[i++].unicode() - u'0');
                        text.append(QChar(static_cast<char16_t>(code)));
                    } else {
                        text.append(e);  // \" \' \\ and any other character stand for themselves
                    }
                    break;
            }
        }
    }
};

}  // namespace

StringTable StringTable::parse(const QByteArray& bytes) {
    QString text;
    qsizetype invalidAt = -1;
    // A byte order mark picks the encoding and is cut off before decoding. Without one the bytes
    // are taken as UTF-8.
    if (bytes.startsWith("\xFF\xFE")) {
        text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    } else {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        invalidAt = firstInvalidUtf8(body);
        // Only the well-formed part is decoded, so the entries completed before the bad byte can
        // still be read.
        text = QString::fromUtf8(invalidAt < 0 ? body : body.left(invalidAt));
    }

    StringsParser parser(text);
    parser.run();
    if (invalidAt >= 0) {
        // The text ends where its UTF-8 breaks; a fault found there is only a consequence of that.
        parser.fault.clear();
        // failAt keeps an existing fault, so this one is recorded only because the field was
        // cleared first. The end of the decoded text gives the line of the bad byte.
        parser.failAt(text.size(), QStringLiteral("not valid UTF-8"));
    }

    StringTable table;
    // Set even when no entry was read, so a parsed table always has a hash.
    table.entries = std::make_shared<const QHash<QString, QString>>(std::move(parser.entries));
    table.order = std::move(parser.order);
    table.fault = std::move(parser.fault);
    return table;
}

// Nothing means that the key is absent. An entry with an empty value gives an empty string
// instead.
std::optional<QString> StringTable::value(const QString& key) const {
    if (!entries) return std::nullopt;
    auto it = entries->constFind(key);
    if (it == entries->constEnd()) return std::nullopt;
    return *it;
}

qsizetype StringTable::size() const { return entries ? entries->size() : 0; }

// In order of first appearance in the text, unlike the hash.
QStringList StringTable::keys() const { return order; }

QString StringTable::error() const { return fault; }

}  // namespace platform
