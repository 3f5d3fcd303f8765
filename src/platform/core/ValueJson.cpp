// The JSON form of property-list values. Qt's JSON classes keep every number as a double and so lose
// the difference between 3 and 3.0; this reader and writer keep it: an integer is written without a
// decimal point, a real always with one, and the reader gives each number back its kind.
//
// Beyond standard JSON, reals that are not finite are written as NaN, Infinity and -Infinity (as many
// JSON libraries do) so that every value survives a round trip. `null` has no property-list meaning: it
// is rejected, or, where the caller asks for it, left out of its array or dictionary and its place
// reported as a JSON pointer.

#include "platform/api/Value.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// ---- writer ----

void appendInteger(QByteArray& out, qint64 value) {
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room here.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

// Writes a real so that parseNumber reads it back as a real, which needs a '.' or an exponent in
// the text. The words for values that are not finite are the ones parseValue and parseNumber
// accept.
void appendReal(QByteArray& out, double value) {
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest exact form
    std::string text(buffer, result.ptr);
    // to_chars writes 3.0 as 3, which would be read back as an integer, so it becomes 3.0;
    // likewise -0 becomes -0.0 and keeps its sign. With an exponent the digits go in front of the
    // 'e': 1e+30 becomes 1.0e+30.
    if (text.find('.') == std::string::npos) {
        const auto exponent = text.find('e');
        if (exponent == std::string::npos)
            text += ".0";
        else
            text.insert(exponent, ".0");
    }
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

void appendEscapedUnit(QByteArray& out, char16_t unit) {
    static const char hex[] = "0123456789abcdef";
    out.append("\\u");
    out.append(hex[(unit >> 12) & 0xF]);
    out.append(hex[(unit >> 8) & 0xF]);
    out.append(hex[(unit >> 4) & 0xF]);
    out.append(hex[unit & 0xF]);
}

// The first byte holds the top bits and the length mark, and the bytes after it hold six bits
// apiece. U+20AC gives E2 82 AC. Surrogates are not checked for here, so the caller must have
// paired or escaped them already.
void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(static_cast<char>(code));
    } else if (code < 0x800) {
        out.append(static_cast<char>(0xC0 | (code >> 6)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(static_cast<char>(0xE0 | (code >> 12)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (code >> 18)));
        out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Text as a JSON string in UTF-8. A lone surrogate cannot be written as UTF-8, so it is written as a
// \u escape, which the reader turns back into the same code unit.
void appendString(QByteArray& out, const QString& text) {
    out.append('"');
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text.at(i).unicode();
        // Units with a short escape continue with the next unit, so the tests after the switch see
        // only the rest.
        switch (unit) {
            case u'"':
                out.append("\\\"");
                continue;
            case u'\\':
                out.append("\\\\");
                continue;
            case u'\n':
                out.append("\\n");
                continue;
            case u'\r':
                out.append("\\r");
                continue;
            case u'\t':
                out.append("\\t");
                continue;
            case u'\b':
                out.append("\\b");
                continue;
            case u'\f':
                out.append("\\f");
                continue;
            default:
                break;
        }
        // The remaining control characters have no short form, and parseString refuses them when
        // they are not escaped.
        if (unit < 0x20) {
            appendEscapedUnit(out, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n &&
                   QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // Both halves become one code point: D83D and DE00 give U+1F600, written as four
            // bytes. The low half is then stepped over, or it would be written again as a lone
            // surrogate.
            appendUtf8(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendEscapedUnit(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out.append('"');
}

void appendIndent(QByteArray& out, int depth) { out.append(QByteArray(depth * 2, ' ')); }

// Writes a value and, by recursion, everything inside it. The depth counts the containers around
// the value and matters only for indentation. The dereferences rely on the accessor returning a
// value for the kind just tested.
void appendValue(QByteArray& out, const Value& value, bool compact, int depth) {
    switch (value.kind()) {
        case Value::Kind::Bool:
            out.append(*value.toBool() ? "true" : "false");
            return;
        case Value::Kind::Integer:
            appendInteger(out, *value.toInteger());
            return;
        case Value::Kind::Real:
            appendReal(out, *value.toReal());
            return;
        case Value::Kind::Text:
            appendString(out, *value.toText());
            return;
        case Value::Kind::Array: {
            const ValueList& list = *value.toArray();
            out.append('[');
            bool first = true;
            for (const Value& element : list) {
                // The comma goes in front of every element but the first, so none trails at the
                // end, where the reader would refuse it.
                if (!first) out.append(',');
                first = false;
                if (!compact) {
                    out.append('\n');
                    appendIndent(out, depth + 1);
                }
                appendValue(out, element, compact, depth + 1);
            }
            // The closing bracket gets its own line only if there were elements, so an empty array
            // stays [] in the indented form too.
            if (!compact && !list.empty()) {
                out.append('\n');
                appendIndent(out, depth);
            }
            out.append(']');
            return;
        }
        case Value::Kind::Dictionary: {
            const ValueMap& map = *value.toDictionary();
            out.append('{');
            bool first = true;
            for (const auto& [key, element] : map) {
                if (!first) out.append(',');
                first = false;
                if (!compact) {
                    out.append('\n');
                    appendIndent(out, depth + 1);
                }
                appendString(out, key);
                out.append(compact ? ":" : ": ");
                appendValue(out, element, compact, depth + 1);
            }
            if (!compact && !map.empty()) {
                out.append('\n');
                appendIndent(out, depth);
            }
            out.append('}');
            return;
        }
    }
}

// ---- reader ----

// Appends well-formed UTF-8. QString::fromUtf8 would take a U+FEFF at the start of the run for a byte
// order mark and drop it, but inside a text it is a character of the stored value.
void appendUtf8Run(QString& text, const char* begin, const char* end) {
    // Stateless decoding suits this, because parseString passes runs that end between whole
    // sequences and nothing has to carry over to the next run.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    text.append(decoder.decode(QByteArrayView(begin, end - begin)));
}

// Deep enough for any real document, shallow enough that hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// A recursive-descent reader with one cursor, p, shared by all the parse methods. A method that
// succeeds leaves p just behind what it read; one that fails has recorded the error through fail,
// and its callers pass the nullopt up without reading on. The reader keeps pointers into the JSON
// bytes, so these must outlive it. It is meant for one document, since neither the error nor the
// steps are reset.
class JsonReader {
public:
    // p and end are computed from begin, which works because begin is declared before them.
    JsonReader(const QByteArray& json, QStringList* leftOut)
        : begin(json.constData()), p(begin), end(begin + json.size()), leftOut(leftOut) {}

    std::optional<Value> document() {
        // A UTF-8 byte order mark is accepted at the very start only.
        if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
        skipSpace();
        if (p == end) return fail("the document is empty");
        // A null at the top has no array or dictionary it could be left out of, so it is an error
        // even when the caller collects nulls. Without leftOut, parseValue reports the same error.
        if (leftOut && nullAhead()) return fail("null is not a property-list value");
        std::optional<Value> value = parseValue(0);
        if (!value) return std::nullopt;
        skipSpace();
        if (p != end) return fail("unexpected text after the value");
        return value;
    }

    // Empty until something fails; it then holds the message of the first failure.
    QString error;

private:
    const char* begin;
    const char* p;
    const char* end;
    // Where nulls are left out: their places, and the way from the document to the value being read
    // (a dictionary's key, else an array's index).
    struct Step {
        // Points into the parseObject call that pushed the step, so the step must be popped before
        // that key is moved or destroyed. After a failure steps may stay behind, but nothing reads
        // them any more.
        const QString* key;
        qsizetype index;
    };
    QStringList* leftOut;
    std::vector<Step> steps;
    // Set by reading a null that is left out; its array or dictionary takes nothing in.
    bool skipped = false;

    bool nullAhead() const { return end - p >= 4 && std::memcmp(p, "null", 4) == 0; }

    // The place of the value being read as a JSON pointer, "~" and "/" in keys escaped.
    QString pointer() const {
        // For {"a/b":[1,null]} the null's place is /a~1b/1.
        QString out;
        for (const Step& step : steps) {
            out.append(u'/');
            if (!step.key) {
                out.append(QString::number(step.index));
                continue;
            }
            QString key = *step.key;
            // The '~' must be replaced first. The other way round, the "~1" made from a '/' would
            // itself be escaped to "~01".
            out.append(key.replace(u'~', QStringLiteral("~0")).replace(u'/', QStringLiteral("~1")));
        }
        return out;
    }

    // Records the message with the line and column of p, so p must stand at the offending place
    // when this is called. It returns nullopt, which lets callers with different optional types
    // write "return fail(...)". The position is worked out by scanning from the start, a cost paid
    // only on failure.
    std::nullopt_t fail(const char* what) {
        if (error.isEmpty()) {
            int line = 1;
            const char* lineStart = begin;
            for (const char* q = begin; q < p; ++q) {
                if (*q == '\n') {
                    ++line;
                    lineStart = q + 1;
                }
            }
            // Columns count characters, not bytes.
            int column = 1;
            for (const char* q = lineStart; q < p; ++q) {
                // Bytes of the form 10xxxxxx continue a character, so a two-byte é moves the
                // column by one.
                if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) ++column;
            }
            error =
                QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(QString::fromUtf8(what));
        }
        return std::nullopt;
    }

    void skipSpace() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    }

    // Moves p only on a full match and checks the remaining length before comparing, so it does
    // not read past the end. What follows the word is not looked at: "truex" yields true here, and
    // the caller then stops at the 'x'.
    bool consumeWord(const char* word) {
        const size_t n = std::strlen(word);
        if (static_cast<size_t>(end - p) < n || std::memcmp(p, word, n) != 0) return false;
        p += n;
        return true;
    }

    // Chooses the kind of value by its first byte. The caller must have skipped blanks already,
    // and depth is the number of containers around this value.
    std::optional<Value> parseValue(int depth) {
        if (p == end) return fail("a value is missing");
        switch (*p) {
            case '{':
                return parseObject(depth);
            case '[':
                return parseArray(depth);
            case '"': {
                std::optional<QString> text = parseString();
                if (!text) return std::nullopt;
                return Value(*text);
            }
            case 't':
                if (consumeWord("true")) return Value(true);
                break;
            case 'f':
                if (consumeWord("false")) return Value(false);
                break;
            case 'n':
                if (!nullAhead()) break;
                if (!leftOut) return fail("null is not a property-list value");
                p += 4;
                // The container has already pushed the step for this value, so the pointer names
                // the null itself and not its parent.
                leftOut->append(pointer());
                skipped = true;
                // The value is only a placeholder. A nullopt would mean failure, so success is
                // returned and the skipped flag tells the container to drop it.
                return Value();
            case 'N':
                if (consumeWord("NaN")) return Value(std::nan(""));
                break;
            case 'I':
                if (consumeWord("Infinity")) return Value(HUGE_VAL);
                break;
            default:
                if (*p == '-' || (*p >= '0' && *p <= '9')) return parseNumber();
                break;
        }
        return fail("unexpected character");
    }

    std::optional<Value> parseObject(int depth) {
        // The outermost container has depth 0, so 200 nested levels are read and the next one is
        // refused before it recurses further.
        if (depth >= kMaxDepth) return fail("the document is nested too deeply");
        ++p;  // '{'
        ValueMap map;
        skipSpace();
        // An empty dictionary is recognised only here, before the first entry. After a comma the
        // loop insists on another key, so {"a":1,} is refused.
        if (p < end && *p == '}') {
            ++p;
            return Value(std::move(map));
        }
        while (true) {
            skipSpace();
            if (p == end || *p != '"') return fail("expected a text as the key of an entry");
            std::optional<QString> key = parseString();
            if (!key) return std::nullopt;
            skipSpace();
            if (p == end || *p != ':') return fail("expected ':' after the key");
            ++p;
            skipSpace();
            // The step must be in place before the value is read, because a null inside needs the
            // full way to it.
            if (leftOut) steps.push_back({&*key, 0});
            std::optional<Value> value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            if (leftOut) steps.pop_back();
            // The flag is cleared at once, or the next entry would be dropped as well. For a value
            // that is kept, insert_or_assign lets the last of several equal keys win:
            // {"a":1,"a":2} gives 2.
            if (skipped)
                skipped = false;
            else
                map.insert_or_assign(std::move(*key), std::move(*value));
            skipSpace();
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end && *p == '}') {
                ++p;
                return Value(std::move(map));
            }
            return fail("expected ',' or '}'");
        }
    }

    std::optional<Value> parseArray(int depth) {
        if (depth >= kMaxDepth) return fail("the document is nested too deeply");
        ++p;  // '['
        ValueList list;
        skipSpace();
        if (p < end && *p == ']') {
            ++p;
            return Value(std::move(list));
        }
        // The index counts places in the document and not in the list, so it also advances over
        // nulls that are left out: [null,5,null] reports /0 and /2 while the list holds only 5.
        for (qsizetype index = 0;; ++index) {
            skipSpace();
            if (leftOut) steps.push_back({nullptr, index});
            // After a comma this call meets the ']' of [1,] and fails, so a trailing comma is
            // refused here too.
            std::optional<Value> value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            if (leftOut) steps.pop_back();
            if (skipped)
                skipped = false;
            else
                list.push_back(std::move(*value));
            skipSpace();
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end && *p == ']') {
                ++p;
                return Value(std::move(list));
            }
            return fail("expected ',' or ']'");
        }
    }

    // First walks over the text by the JSON grammar, which settles the kind, and then converts
    // exactly that stretch. 3 is an integer, while 3.0 and 3e0 are reals because a point or an
    // exponent was seen.
    std::optional<Value> parseNumber() {
        const char* start = p;
        if (*p == '-') {
            ++p;
            // The writer's -Infinity arrives here, since its minus sign sends parseValue to this
            // method.
            if (consumeWord("Infinity")) return Value(-HUGE_VAL);
        }
        if (p == end || !(*p >= '0' && *p <= '9')) return fail("a number needs digits");
        // A leading zero stands alone, as JSON demands: for 012 this reads 0 and leaves "12",
        // which the caller refuses.
        if (*p == '0') {
            ++p;
        } else {
            while (p < end && *p >= '0' && *p <= '9') ++p;
        }
        bool isReal = false;
        if (p < end && *p == '.') {
            isReal = true;
            ++p;
            if (p == end || !(*p >= '0' && *p <= '9')) return fail("a decimal point needs digits after it");
            while (p < end && *p >= '0' && *p <= '9') ++p;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            isReal = true;
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !(*p >= '0' && *p <= '9')) return fail("an exponent needs digits");
            while (p < end && *p >= '0' && *p <= '9') ++p;
        }
        if (!isReal) {
            qint64 integer = 0;
            // Conversion fails for an integer beyond 64 bits. 9223372036854775808, one more than
            // the largest qint64, therefore goes on to be read as a real.
            auto result = std::from_chars(start, p, integer);
            if (result.ec == std::errc() && result.ptr == p) return Value(integer);
            // Too large for an integer: keep its magnitude as a real rather than refusing the file.
        }
        double real = 0;
        auto result = std::from_chars(start, p, real);
        if (result.ec == std::errc::result_out_of_range) {
            // Back to the first digit or sign, so the message points at the number and not behind
            // it. 1e999 ends here.
            p = start;
            return fail("the number is out of range");
        }
        if (result.ec != std::errc() || result.ptr != p) {
            p = start;
            return fail("the number cannot be read");
        }
        return Value(real);
    }

    // Four hex digits after "\u".
    std::optional<char16_t> parseHex4() {
        // p moves only once all four digits are good, so after a failure it still stands at the
        // first of them.
        if (end - p < 4) return std::nullopt;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = p[i];
            // Makes room for the next four bits: 00e9 builds up as 0, 0, 0xE, 0xE9.
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= c - '0';
            else if (c >= 'a' && c <= 'f')
                unit |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                unit |= c - 'A' + 10;
            else
                return std::nullopt;
        }
        p += 4;
        return unit;
    }

    // Length of the well-formed UTF-8 sequence at `q`, 0 when it is malformed (overlong forms,
    // encoded surrogates and code points beyond U+10FFFF included).
    size_t utf8SequenceLength(const char* q) const {
        // Reads the first byte unchecked, so q must lie before the end.
        const auto b0 = static_cast<unsigned char>(q[0]);
        const auto available = static_cast<size_t>(end - q);
        // Tests the remaining length before it reads, so a sequence cut off by the end of the
        // input counts as malformed.
        auto cont = [&](size_t i) {
            return i < available && (static_cast<unsigned char>(q[i]) & 0xC0) == 0x80;
        };
        if (b0 < 0x80) return 1;
        // The range starts at C2 because C0 and C1 could only begin overlong forms of ASCII
        // characters.
        if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            const auto b1 = static_cast<unsigned char>(q[1]);
            // After E0 a second byte below A0 would encode something under U+0800, which fits in
            // two bytes. After ED, one from A0 upwards would encode a surrogate, D800 to DFFF.
            if (b0 == 0xE0 && b1 < 0xA0) return 0;
            if (b0 == 0xED && b1 >= 0xA0) return 0;
            return 3;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            const auto b1 = static_cast<unsigned char>(q[1]);
            // After F0 a second byte below 90 would stay under U+10000, which fits in three bytes.
            // After F4, one from 90 upwards would exceed U+10FFFF.
            if (b0 == 0xF0 && b1 < 0x90) return 0;
            if (b0 == 0xF4 && b1 >= 0x90) return 0;
            return 4;
        }
        return 0;
    }

    // Copies the plain stretches between escapes in one go and handles the byte that ended each
    // stretch: the closing quote, a backslash or a raw control character. On success p stands
    // behind the closing quote.
    std::optional<QString> parseString() {
        ++p;  // opening quote
        QString text;
        while (true) {
            const char* run = p;
            while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) {
                const size_t n = utf8SequenceLength(p);
                if (n == 0) return fail("the text is not valid UTF-8");
                // Moving by whole sequences checks the encoding and keeps a run from ending inside
                // a character.
                p += n;
            }
            if (p > run) appendUtf8Run(text, run, p);
            if (p == end) return fail("a text is not closed");
            if (*p == '"') {
                ++p;
                return text;
            }
            if (*p != '\\') return fail("a control character must be escaped inside a text");
            ++p;
            if (p == end) return fail("a text is not closed");
            const char escape = *p++;
            switch (escape) {
                case '"':
                    text.append(u'"');
                    break;
                case '\\':
                    text.append(u'\\');
                    break;
                case '/':
                    text.append(u'/');
                    break;
                case 'b':
                    text.append(u'\b');
                    break;
                case 'f':
                    text.append(u'\f');
                    break;
                case 'n':
                    text.append(u'\n');
                    break;
                case 'r':
                    text.append(u'\r');
                    break;
                case 't':
                    text.append(u'\t');
                    break;
                case 'u': {
                    std::optional<char16_t> unit = parseHex4();
                    if (!unit) return fail("\\u needs four hex digits");
                    text.append(QChar(*unit));
                    break;
                }
                default:
                    // The letter was already consumed, so p goes back to make the error's column
                    // point at it.
                    --p;
                    return fail("unknown escape in a text");
            }
        }
    }
};

}  // namespace

// The result has no line break at its end, in either form.
QByteArray toJson(const Value& value, bool compact) {
    QByteArray out;
    appendValue(out, value, compact, 0);
    return out;
}

// On success the error text is emptied, so a caller may reuse the same string. The places of nulls
// are appended to leftOut without clearing it first, and those found before a failure stay in it.
std::optional<Value> fromJson(const QByteArray& json, QString* error, QStringList* leftOut) {
    JsonReader reader(json, leftOut);
    std::optional<Value> value = reader.document();
    if (error) *error = value ? QString() : reader.error;
    return value;
}

}  // namespace platform
