/*
 * Feeds source text to StringTable::parse and checks the entries, their order and the error text.
 * Well-formed input, including input with no entries, must leave the error empty. Faulty input
 * must keep the entries completed before the fault and give an error that begins with its line.
 * Lookups return an optional, which separates a missing key from one whose value is empty.
 */
#include "platform/api/Bundle.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::StringTable;

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(StringTableTest, ReadsEntriesCommentsAndLayout) {
    const StringTable table = StringTable::parse(R"(/* A table
   with a comment over two lines */
"menu.quit" = "Quit Brisel";   // a line comment
"spaced"="tight";
  "wide"   =
     "value over lines"   ;
/* before */ "after.comment" /* between */ = /* and */ "works" /* here */ ;
"empty" = "";
unquoted.key-1 = unquoted/value:2;
"self";
"dup" = "first";
"dup" = "second";
)");
    EXPECT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    EXPECT_EQ(table.value("menu.quit"), text("Quit Brisel"));
    EXPECT_EQ(table.value("spaced"), text("tight"));
    EXPECT_EQ(table.value("wide"), text("value over lines"));
    EXPECT_EQ(table.value("after.comment"), text("works"));
    // The key is present with an empty value; a missing key would give an empty optional, which
    // does not equal QString().
    EXPECT_EQ(table.value("empty"), QString());
    EXPECT_EQ(table.value("unquoted.key-1"), text("unquoted/value:2"));
    EXPECT_EQ(table.value("self"), text("self"));
    EXPECT_EQ(table.value("dup"), text("second"));
    EXPECT_FALSE(table.value("missing"));
    // Nine entries give eight keys, because the second "dup" replaces the value of the first and
    // is listed once.
    EXPECT_EQ(table.size(), 8);
    EXPECT_EQ(table.keys(), QStringList({"menu.quit", "spaced", "wide", "after.comment", "empty",
                                         "unquoted.key-1", "self", "dup"}));
}

TEST(StringTableTest, Escapes) {
    struct Case {
        const char* source;
        QString expected;
    };
    const Case cases[] = {
        {R"("k" = "say \"hi\"";)", text("say \"hi\"")},
        {R"("k" = "back\\slash";)", text("back\\slash")},
        {R"("k" = "two\nlines\tand\rreturn";)", text("two\nlines\tand\rreturn")},
        {R"("k" = "\U00e9\u00E9";)", text("éé")},
        {R"("k" = "\UD83D\UDE00";)", QString::fromUcs4(U"\U0001F600")},
        {R"("k" = "\U2318 short \U41";)", text("⌘ short A")},
        {R"("k" = "\101\102";)", text("AB")},
        {R"("k" = "it\'s";)", text("it's")},
        {R"("k" = "/* not a comment */ // nor this";)", text("/* not a comment */ // nor this")},
        {"\"k\" = \"raw\nline break\";", text("raw\nline break")},
    };
    for (const Case& c : cases) {
        const StringTable table = StringTable::parse(c.source);
        EXPECT_TRUE(table.error().isEmpty()) << c.source << ": " << table.error().toStdString();
        EXPECT_EQ(table.value("k"), c.expected) << c.source;
    }
    // Escapes are decoded in keys too, so the lookup uses the plain quote and not the backslash
    // form.
    EXPECT_EQ(StringTable::parse(R"("a\"b" = "v";)").value("a\"b"), text("v"));
}

TEST(StringTableTest, ReadsUtf8AndByteOrderMarks) {
    const QByteArray utf8 = "\"greeting\" = \"Grüße, 日本語, العربية, 😀\";";
    const QString expected = text("Grüße, 日本語, العربية, 😀");
    EXPECT_EQ(StringTable::parse(utf8).value("greeting"), expected);
    EXPECT_EQ(StringTable::parse("\xEF\xBB\xBF" + utf8).value("greeting"), expected);

    const QString source = QString::fromUtf8(utf8);
    QByteArray utf16("\xFF\xFE");
    // Writes each UTF-16 unit low byte first, to agree with the mark FF FE. The emoji takes two
    // units, so the surrogate pair must survive the parse as well.
    for (QChar c : source) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    EXPECT_EQ(StringTable::parse(utf16).value("greeting"), expected);
}

TEST(StringTableTest, AFaultKeepsTheEntriesBeforeItAndSaysWhere) {
    struct Case {
        const char* name;
        QByteArray source;
        QStringList kept;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"missing semicolon", "\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";\n", {"a"}, "line 2", "';'"},
        // A quote left open runs on to the next quote; the entry it swallowed is not kept.
        {"quote left open", "\"a\" = \"1\";\n\"b\" = \"2;\n\"c\" = \"3\";\n", {"a"}, "line 3", "';'"},
        {"unterminated string", "\"a\" = \"1\";\n\"b\" = \"2;\n", {"a"}, "line 2", "unterminated string"},
        {"unterminated key", "\"a\" = \"1\";\n\"b", {"a"}, "line 2", "unterminated string"},
        {"unterminated comment", "\"a\" = \"1\";\n/* open\n\"c\" = \"3\";", {"a"}, "line 2", "comment"},
        {"missing equals", "\"a\" = \"1\";\n\"b\" \"2\";", {"a"}, "line 2", "'='"},
        {"missing value", "\"a\" = \"1\";\n\n\"b\" = ;", {"a"}, "line 3", "value"},
        {"stray character", "\"a\" = \"1\";\n# note\n", {"a"}, "line 2", "'#'"},
        {"value cut off", "\"a\" = \"1\";\n\"b\" =", {"a"}, "line 2", "before the end"},
        {"escape without digits", "\"a\" = \"1\";\n\"b\" = \"\\Uzz\";", {"a"}, "line 2", "hex"},
        {"bad UTF-8", "\"a\" = \"1\";\n\"b\" = \"x\xFF\";\n\"c\" = \"3\";", {"a"}, "line 2", "UTF-8"},
        {"overlong UTF-8", "\"a\" = \"1\";\"b\" = \"2\";\n\n\xC0\xAF", {"a", "b"}, "line 3", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StringTable table = StringTable::parse(c.source);
        EXPECT_EQ(table.keys(), c.kept);
        EXPECT_EQ(table.size(), c.kept.size());
        EXPECT_TRUE(table.error().startsWith(QString::fromUtf8(c.where) + u':'))
            << table.error().toStdString();
        EXPECT_TRUE(table.error().contains(QString::fromUtf8(c.what))) << table.error().toStdString();
    }
}

TEST(StringTableTest, AnEmptyTableIsWhole) {
    for (const char* source : {"", "   \n", "/* only a comment */", "// only a line comment"}) {
        const StringTable table = StringTable::parse(source);
        EXPECT_EQ(table.size(), 0);
        EXPECT_TRUE(table.error().isEmpty()) << source;
    }
    // A table that was never parsed answers like an empty one, so it can be queried without a
    // check.
    const StringTable unparsed;
    EXPECT_EQ(unparsed.size(), 0);
    EXPECT_FALSE(unparsed.value("x"));
}
