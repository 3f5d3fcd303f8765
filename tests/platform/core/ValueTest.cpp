/*
 * Checks the property-list value and its JSON form from three sides: the typed views and equality
 * of a value, the exact bytes toJson writes, and what fromJson accepts, refuses or leaves out.
 * Many cases run through both directions, because the text has to carry the difference between an
 * integer and a real, which equality keeps apart. Several refusals are also checked by the message
 * the reader gives.
 */
#include "platform/api/Value.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::fromJson;
using platform::toJson;
using platform::Value;
using platform::ValueList;
using platform::ValueMap;

namespace {

// Writes a value and reads it back. A failed read is reported with the reader's message and yields
// a default Value, so the caller goes on to its own comparisons instead of dereferencing an empty
// optional.
Value roundTrip(const Value& value, bool compact = true) {
    QString error;
    std::optional<Value> back = fromJson(toJson(value, compact), &error);
    EXPECT_TRUE(back.has_value()) << error.toStdString();
    return back.value_or(Value());
}

}  // namespace

TEST(ValueTest, TypedViewsAnswerOnlyForTheirOwnKind) {
    const Value integer(qint64(3));
    EXPECT_EQ(integer.toInteger(), 3);
    EXPECT_EQ(integer.toNumber(), 3.0);
    EXPECT_FALSE(integer.toReal());
    EXPECT_FALSE(integer.toBool());
    EXPECT_FALSE(integer.toText());

    const Value real(2.5);
    EXPECT_EQ(real.toReal(), 2.5);
    EXPECT_EQ(real.toNumber(), 2.5);
    EXPECT_FALSE(real.toInteger());

    const Value flag(true);
    EXPECT_EQ(flag.toBool(), true);
    EXPECT_FALSE(flag.toNumber());
    // A boolean counts as a number here although toNumber gives nothing for it, so isNumber does
    // not promise a toNumber result.
    EXPECT_TRUE(flag.isNumber());

    const Value map(ValueMap{{"a", 1}});
    ASSERT_NE(map.find("a"), nullptr);
    EXPECT_EQ(*map.find("a"), Value(1));
    EXPECT_EQ(map.find("b"), nullptr);
    EXPECT_EQ(Value("x").find("a"), nullptr);
    EXPECT_EQ(Value("x").toArray(), nullptr);
}

TEST(ValueTest, EqualityKeepsIntegerAndRealApartAndComparesContents) {
    // The kind is part of the comparison, so 1 and 1.0 differ, also inside a list as in the fourth
    // check.
    EXPECT_FALSE(Value(1) == Value(1.0));
    EXPECT_FALSE(Value(true) == Value(1));
    EXPECT_TRUE(Value(ValueList{1, "a", 2.0}) == Value(ValueList{1, "a", 2.0}));
    EXPECT_FALSE(Value(ValueList{1, "a"}) == Value(ValueList{1.0, "a"}));
    EXPECT_TRUE(Value(ValueMap{{"k", ValueList{true}}}) == Value(ValueMap{{"k", ValueList{true}}}));
    EXPECT_FALSE(Value(ValueMap{{"k", 1}}) == Value(ValueMap{{"j", 1}}));
}

TEST(ValueTest, NumbersAreWrittenWithTheirKind) {
    struct Case {
        Value value;
        const char* json;
    };
    // A finite real is written with a fraction even when it is whole: 3.0 stays 3.0 and 1e21
    // becomes 1.0e+21. Written as 3, it would come back as an integer. The qint64 limits must not
    // pass through a double, which cannot hold 9223372036854775807 exactly.
    const Case cases[] = {
        {Value(3), "3"},
        {Value(qint64(-42)), "-42"},
        {Value(std::numeric_limits<qint64>::max()), "9223372036854775807"},
        {Value(std::numeric_limits<qint64>::min()), "-9223372036854775808"},
        {Value(3.0), "3.0"},
        {Value(0.1), "0.1"},
        {Value(-0.0), "-0.0"},
        {Value(1e21), "1.0e+21"},
        {Value(1.5e-7), "1.5e-07"},
        {Value(std::numeric_limits<double>::infinity()), "Infinity"},
        {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Value(true), "true"},
        {Value(false), "false"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toJson(c.value), QByteArray(c.json));
        const Value back = roundTrip(c.value);
        EXPECT_EQ(back.kind(), c.value.kind()) << c.json;
        EXPECT_TRUE(back == c.value) << c.json;
    }
    // NaN is unequal even to itself, so it cannot go through the comparison in the loop.
    const Value nan = roundTrip(Value(std::nan("")));
    ASSERT_TRUE(nan.isReal());
    EXPECT_TRUE(std::isnan(*nan.toReal()));
}

TEST(ValueTest, NumbersAreReadWithTheirKind) {
    struct Case {
        const char* json;
        Value::Kind kind;
    };
    // A fraction or an exponent makes a real, whatever the amount: 1e3 is real although it is
    // whole. A leading minus does not, so -0 is an integer and its sign is lost.
    const Case cases[] = {
        {"0", Value::Kind::Integer},
        {"-0", Value::Kind::Integer},
        {"17", Value::Kind::Integer},
        {"17.0", Value::Kind::Real},
        {"1e3", Value::Kind::Real},
        {"1E-3", Value::Kind::Real},
        {"-2.5e+2", Value::Kind::Real},
        // Beyond the integers: read as a real rather than refusing the document.
        {"123456789012345678901234567890", Value::Kind::Real},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<Value> value = fromJson(c.json, &error);
        ASSERT_TRUE(value) << c.json << ": " << error.toStdString();
        EXPECT_EQ(value->kind(), c.kind) << c.json;
    }
    EXPECT_EQ(fromJson("-2.5e+2")->toReal(), -250.0);
    EXPECT_EQ(fromJson("17")->toInteger(), 17);
}

TEST(ValueTest, TextKeepsEveryCharacter) {
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("quote \" backslash \\ slash /"),
        QStringLiteral("line\nbreak\ttab\rreturn\bback\fform"),
        QString(QChar(0x01)) + QChar(0x1f) + QChar(0x7f),
        QStringLiteral("Grüße, 日本語, עברית"),
        QString::fromUcs4(U"emoji \U0001F600 and \U00010348"),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogates") + QChar(0xDC00),
        // U+FEFF is a character inside a text, at its start and after an escape alike.
        QString(QChar(0xFEFF)) + QStringLiteral("zero-width no-break space"),
        QString(2, QChar(0xFEFF)),
        QStringLiteral("after an escape\n") + QChar(0xFEFF) + QChar(0xFEFF) + QStringLiteral("\"") +
            QChar(0xFEFF),
        QString(),
    };
    for (const QString& text : texts) {
        const QByteArray json = toJson(Value(text));
        const std::optional<Value> back = fromJson(json);
        ASSERT_TRUE(back) << json.toStdString();
        EXPECT_EQ(back->toText(), text) << json.toStdString();
        // Control characters are always escaped.
        for (char c : json) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << json.toStdString();
    }
    // Characters beyond ASCII are written as raw UTF-8 (é is the bytes C3 A9), while the line
    // break becomes a backslash and an n.
    EXPECT_EQ(toJson(Value(QStringLiteral("é\n"))), QByteArray("\"\xC3\xA9\\n\""));
}

TEST(ValueTest, ReadsEscapesAndSurrogatePairs) {
    EXPECT_EQ(fromJson(R"("\u00e9\u00E9")")->toText(), QStringLiteral("éé"));
    EXPECT_EQ(fromJson(R"("\ud83d\ude00")")->toText(), QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(fromJson(R"("\/\"\\\b\f\n\r\t")")->toText(), QStringLiteral("/\"\\\b\f\n\r\t"));
    EXPECT_EQ(fromJson("\"\xF0\x9F\x98\x80\"")->toText(), QString::fromUcs4(U"\U0001F600"));
    // A byte order mark before the document is allowed; inside a text it is a character.
    EXPECT_EQ(fromJson("\xEF\xBB\xBF 1")->toInteger(), 1);
    // The first mark is skipped as the document's own and the one between the quotes is kept, so
    // the text has one character.
    EXPECT_EQ(fromJson("\xEF\xBB\xBF\"\xEF\xBB\xBF\"")->toText(), QString(QChar(0xFEFF)));
    // The mark directly follows an escape here, the point where a decoder fed the text piece by
    // piece could take it for a new start and drop it.
    EXPECT_EQ(fromJson("[\"\\t\xEF\xBB\xBFx\"]")->toArray()->front().toText(),
              QStringLiteral("\t") + QChar(0xFEFF) + QStringLiteral("x"));
}

TEST(ValueTest, ContainersRoundTripInBothLayouts) {
    const Value value(ValueMap{
        {"flags", ValueList{true, false}},
        {"mixed", ValueList{1, 1.0, "1", ValueList{}, ValueMap{}}},
        {"nested", ValueMap{{"deeper", ValueMap{{"x", qint64(-7)}}}}},
        {"", "empty key"},
        {"ключ", 0.25},
    });
    for (bool compact : {true, false}) {
        const Value back = roundTrip(value, compact);
        EXPECT_TRUE(back == value) << toJson(value, compact).toStdString();
        const ValueList& mixed = *back.find("mixed")->toArray();
        EXPECT_TRUE(mixed[0].isInteger());
        EXPECT_TRUE(mixed[1].isReal());
        EXPECT_TRUE(mixed[2].isText());
    }
    EXPECT_EQ(toJson(Value(ValueList{1, "a"})), QByteArray(R"([1,"a"])"));
    EXPECT_EQ(toJson(Value(ValueMap{{"a", ValueList{1}}}), false),
              QByteArray("{\n  \"a\": [\n    1\n  ]\n}"));
    EXPECT_EQ(toJson(Value(ValueMap{}), false), QByteArray("{}"));
}

TEST(ValueTest, DuplicateKeysKeepTheLastValue) {
    EXPECT_TRUE(*fromJson(R"({"a": 1, "a": 2})") == Value(ValueMap{{"a", 2}}));
}

TEST(ValueTest, RejectsWhatIsNotAValueWithItsPlace) {
    // 1e999 is refused because it overflows a double, unlike the thirty-digit integer above, which
    // still fits one as a real.
    const char* garbage[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\": 1,}",
        "{a: 1}",
        "nul",
        "null",
        "[null]",
        "01",
        "1.",
        ".5",
        "1e",
        "-",
        "+1",
        "1e999",
        "\"\\x\"",
        "\"\\u12\"",
        "\"open",
        "\"tab\there\"",
        "\"\xFF\"",
        "\"\xC0\xAF\"",          // overlong
        "\"\xED\xA0\x80\"",      // an encoded surrogate
        "\"\xF4\x90\x80\x80\"",  // beyond U+10FFFF
        "\"\xE2\x82\"",          // cut short
        "1 2",
        "true false",
        "{} x",
        "tru",
        "'single'",
    };
    for (const char* json : garbage) {
        QString error;
        EXPECT_FALSE(fromJson(json, &error)) << json;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line "))) << json << " -> " << error.toStdString();
    }
    QString error;
    // Both counts start at 1. The third line is two spaces, "b", a space and then 2, so the 2
    // standing where a colon is due is at column 7.
    fromJson("{\n  \"a\": 1,\n  \"b\" 2\n}", &error);
    EXPECT_TRUE(error.startsWith(QStringLiteral("line 3, column 7"))) << error.toStdString();
}

// Asked to, the reader leaves each null out of its array or dictionary and names its place as a JSON
// pointer; a document that is nothing but null still has no value.
TEST(ValueTest, NullsCanBeLeftOutByPlace) {
    QString error;
    QStringList places;
    const std::optional<Value> value =
        fromJson(R"([null, {"a/b~": null, "c": [1, null, 2]}, null])", &error, &places);
    ASSERT_TRUE(value) << error.toStdString();
    EXPECT_EQ(*value, Value(ValueList{ValueMap{{"c", ValueList{1, 2}}}}));
    // The indices count the elements of the source, nulls included, so the last null is /2
    // although the result has one element. In a key, / is written ~1 and ~ is written ~0, which
    // turns a/b~ into a~1b~0.
    EXPECT_EQ(places, QStringList({"/0", "/1/a~1b~0", "/1/c/1", "/2"}));

    for (const char* json : {"null", " null ", "nullx"}) {
        places.clear();
        EXPECT_FALSE(fromJson(json, &error, &places)) << json;
        EXPECT_TRUE(error.contains(QStringLiteral("null is not a property-list value"))) << json;
    }
    // A null left out still counts as a member for the syntax, so the comma after it has to be
    // followed by another one.
    EXPECT_FALSE(fromJson(R"({"a": null,})", &error, &places));
}

TEST(ValueTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // The brackets are balanced, so the depth alone is what makes this document fail.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    QString error;
    EXPECT_FALSE(fromJson(deep, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nested too deeply"))) << error.toStdString();

    const QByteArray fine = QByteArray(50, '[') + QByteArray(50, ']');
    EXPECT_TRUE(fromJson(fine));
}
