/*
 * Runs formatString over tables of format, arguments and expected text, and compares each result
 * exactly. The tables cover conversions filled in turn, conversions that pick an argument by
 * number, and conversions that must stay in the output as written. Their rows all go through
 * check; the last two tests call formatString directly, for argument text that looks like a format
 * and for very large doubles.
 */
#include "platform/api/Format.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using platform::FormatArg;
using platform::formatString;

namespace {

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// Both strings are decoded as UTF-8, so rows may hold non-ASCII text. The format is printed on
// failure because all rows share this one expectation.
void check(const Case& c) {
    EXPECT_EQ(formatString(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

}  // namespace

TEST(FormatTest, FillsEveryConversionWithItsArgument) {
    // A precision without digits counts as zero, so 2.6 gives 3 for both %.0f and %.f. Rounding
    // keeps the sign: -0.04 to one place is -0.0. An argument that no conversion asks for is
    // ignored.
    const Case cases[] = {
        {"Version %@", {QStringLiteral("1.0.0")}, "Version 1.0.0"},
        {"%lld s", {qint64(15)}, "15 s"},
        {"%d|%i|%ld|%lld", {qint64(-3), qint64(4), qint64(5), qint64(6)}, "-3|4|5|6"},
        {"%u and %lu", {qint64(7), qint64(8)}, "7 and 8"},
        {"%lld", {std::numeric_limits<qint64>::min()}, "-9223372036854775808"},
        {"%f", {1.5}, "1.500000"},
        {"%lf", {1.5}, "1.500000"},
        {"%.3f", {3.14159}, "3.142"},
        {"%.0f", {2.6}, "3"},
        {"%.f", {2.6}, "3"},
        {"%.1f", {-0.04}, "-0.0"},
        {"%.2f", {1e15}, "1000000000000000.00"},
        {"100%%", {}, "100%"},
        {"%%d", {qint64(1)}, "%d"},
        {"no conversions", {QStringLiteral("unused")}, "no conversions"},
        {"", {}, ""},
        {"%@ – Grüße 😀", {QStringLiteral("日本語")}, "日本語 – Grüße 😀"},
    };
    for (const Case& c : cases) check(c);
}

TEST(FormatTest, PositionalConversionsPickTheirArgument) {
    // Numbers count from 1, so %0$@ and numbers past the end of the list stay as written. 0.25 is
    // exact in binary and lies midway between 0.2 and 0.3; the tie goes to the even digit, giving
    // 0.2.
    const Case cases[] = {
        {"%1$@ %2$lld", {QStringLiteral("a"), qint64(2)}, "a 2"},
        {"%2$@ before %1$@", {QStringLiteral("a"), QStringLiteral("b")}, "b before a"},
        {"%1$@%1$@", {QStringLiteral("x")}, "xx"},
        {"%2$.1f/%1$d", {qint64(1), 0.25}, "0.2/1"},
        {"%3$@", {QStringLiteral("a")}, "%3$@"},
        {"%0$@", {QStringLiteral("a")}, "%0$@"},
        {"%9999999$@", {QStringLiteral("a")}, "%9999999$@"},
    };
    for (const Case& c : cases) check(c);
}

TEST(FormatTest, AConversionThatDoesNotFitItsArgumentIsLeftAsWritten) {
    const Case cases[] = {
        {"%@", {qint64(5)}, "%@"},
        {"%d", {QStringLiteral("text")}, "%d"},
        {"%d", {2.5}, "%d"},
        {"%f", {qint64(3)}, "%f"},
        {"%u", {qint64(-1)}, "%u"},
        {"%d %d", {qint64(1)}, "1 %d"},
        {"%@", {}, "%@"},
        {"%1$@", {}, "%1$@"},
        // A conversion in turn uses up its argument even when it cannot show it.
        {"%@ then %@", {qint64(1), QStringLiteral("b")}, "%@ then b"},
        // Forms the formatter does not know stay as they are.
        {"%5d", {qint64(3)}, "%5d"},
        {"%-d", {qint64(3)}, "%-d"},
        {"%.2d", {qint64(3)}, "%.2d"},
        {"%.2@", {QStringLiteral("a")}, "%.2@"},
        {"%lll", {qint64(3)}, "%lll"},
        {"%llf", {1.0}, "%llf"},
        {"%s %n %x %p", {QStringLiteral("a"), qint64(1)}, "%s %n %x %p"},
        {"%.200f", {1.0}, "%.200f"},
        {"%", {}, "%"},
        {"ends with %", {qint64(1)}, "ends with %"},
        {"%l", {qint64(1)}, "%l"},
    };
    for (const Case& c : cases) check(c);
}

TEST(FormatTest, ArgumentTextIsNeverReadAsAFormat) {
    // The first argument brings its own %@ into the output. If that were scanned again it would
    // use up "b", and the second real conversion would be left unfilled.
    EXPECT_EQ(formatString("%@ %@", {QStringLiteral("%d%n%@"), QStringLiteral("b")}),
              QStringLiteral("%d%n%@ b"));
}

TEST(FormatTest, RealsNeedNoLocaleAndKeepTheirSize) {
    EXPECT_EQ(formatString("%.1f", {1.5}), QStringLiteral("1.5"));
    const QString huge = formatString("%.100f", {std::numeric_limits<double>::max()});
    EXPECT_TRUE(huge.startsWith(QStringLiteral("17976931348623157"))) << huge.toStdString();
    // The largest double has 309 digits before the point; with the point and 100 decimals that
    // makes 410 characters, none of which may be cut off.
    EXPECT_EQ(huge.size(), 309 + 1 + 100);
    EXPECT_EQ(formatString("%f", {std::numeric_limits<double>::infinity()}), QStringLiteral("inf"));
}
