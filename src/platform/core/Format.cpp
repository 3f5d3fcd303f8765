#include "platform/api/Format.h"

#include <charconv>
#include <optional>

namespace platform {

namespace {

// Beyond this many decimals a real has nothing left to show; a larger precision is left as written.
constexpr int kMaxPrecision = 100;
// Positions and precisions are read from at most this many digits, so they cannot overflow.
constexpr int kMaxDigits = 6;

struct Conversion {
    int position = 0;    // 1-based; 0 for the next argument in turn
    int precision = -1;  // -1 when none was written
    int longs = 0;       // number of 'l' length modifiers
    char16_t type = 0;   // '@', 'd', 'i', 'u' or 'f'
    qsizetype end = 0;   // index just past the conversion in the format
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads up to kMaxDigits digits at `i`; -1 when there are none or too many.
int readNumber(const QString& f, qsizetype& i) {
    int value = 0;
    int digits = 0;
    while (i < f.size() && isDigit(f[i])) {
        if (++digits > kMaxDigits) return -1;
        value = value * 10 + (f[i].unicode() - u'0');
        ++i;
    }
    return digits == 0 ? -1 : value;
}

// Parses the conversion that begins with the '%' at `start`; absent when it is none of the supported
// forms (its text then stays as written).
std::optional<Conversion> parseConversion(const QString& f, qsizetype start) {
    Conversion c;
    qsizetype i = start + 1;
    {
        qsizetype j = i;
        const int number = readNumber(f, j);
        if (number >= 0 && j < f.size() && f[j] == u'$') {
            if (number == 0) return std::nullopt;
            c.position = number;
            i = j + 1;
        }
    }
    if (i < f.size() && f[i] == u'.') {
        ++i;
        if (i < f.size() && isDigit(f[i])) {
            c.precision = readNumber(f, i);
            if (c.precision < 0 || c.precision > kMaxPrecision) return std::nullopt;
        } else {
            c.precision = 0;
        }
    }
    while (i < f.size() && f[i] == u'l' && c.longs < 2) {
        ++c.longs;
        ++i;
    }
    if (i >= f.size()) return std::nullopt;
    c.type = f[i].unicode();
    c.end = i + 1;
    switch (c.type) {
        case u'@':
            if (c.longs > 0 || c.precision >= 0) return std::nullopt;
            return c;
        case u'd':
        case u'i':
        case u'u':
            if (c.precision >= 0) return std::nullopt;
            return c;
        case u'f':
            if (c.longs > 1) return std::nullopt;  // %lf is a double, %llf is nothing
            return c;
        default:
            return std::nullopt;
    }
}

// The text of `arg` for conversion `c`, absent when the argument is not of the kind it asks for.
std::optional<QString> render(const Conversion& c, const FormatArg& arg) {
    switch (c.type) {
        case u'@':
            if (const QString* text = std::get_if<QString>(&arg)) return *text;
            return std::nullopt;
        case u'd':
        case u'i':
            if (const qint64* integer = std::get_if<qint64>(&arg)) return QString::number(*integer);
            return std::nullopt;
        case u'u':
            if (const qint64* integer = std::get_if<qint64>(&arg); integer && *integer >= 0)
                return QString::number(*integer);
            return std::nullopt;
        case u'f': {
            const double* real = std::get_if<double>(&arg);
            if (!real) return std::nullopt;
            char buffer[512];  // enough for the largest double with kMaxPrecision decimals
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real, std::chars_format::fixed,
                                              c.precision < 0 ? 6 : c.precision);
            if (result.ec != std::errc()) return std::nullopt;
            return QString::fromLatin1(buffer, result.ptr - buffer);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

QString formatString(const QString& format, const std::vector<FormatArg>& args) {
    QString out;
    out.reserve(format.size() + 16 * static_cast<qsizetype>(args.size()));
    size_t nextArgument = 0;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const qsizetype percent = format.indexOf(u'%', i);
        if (percent < 0) {
            out.append(QStringView(format).mid(i));
            break;
        }
        out.append(QStringView(format).mid(i, percent - i));
        if (percent + 1 < n && format[percent + 1] == u'%') {
            out.append(u'%');
            i = percent + 2;
            continue;
        }
        const std::optional<Conversion> conversion = parseConversion(format, percent);
        if (!conversion) {
            out.append(u'%');
            i = percent + 1;
            continue;
        }
        // A conversion in turn takes its argument even when it cannot use it, so that the ones after it
        // still meet the arguments meant for them.
        const size_t index =
            conversion->position > 0 ? static_cast<size_t>(conversion->position - 1) : nextArgument++;
        std::optional<QString> text = index < args.size() ? render(*conversion, args[index]) : std::nullopt;
        if (text)
            out.append(*text);
        else
            out.append(QStringView(format).mid(percent, conversion->end - percent));
        i = conversion->end;
    }
    return out;
}

}  // namespace platform
