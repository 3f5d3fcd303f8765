/*
 * Checks the settings store in its layers: a run override answers before a stored value, and a
 * stored value before a registered default, while the stored layer alone reaches the JSON file.
 * Tests with a file mostly follow one path: write through one Defaults, then open a second on the
 * same file and compare its persistentDomain(). Other tests put broken contents, nulls or
 * obstacles in the file's place and check what is kept, what is set aside and how often the log
 * speaks. The concurrency tests share one store among threads.
 */
#include "platform/api/Defaults.h"

#include "platform/api/Time.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::Defaults;
using platform::Value;
using platform::ValueList;
using platform::ValueMap;
using testSupport::LogCapture;

namespace {

// Takes from the calling thread (only) the capabilities that let the superuser ignore file permissions.
bool dropFilePermissionOverrides() {
    // Version 3 of this interface passes the capabilities as two 32-bit words, hence the array of
    // two below; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // The present sets are read first because capset replaces them whole; starting from zeros
    // would drop every other capability as well.
    if (syscall(SYS_capget, &header, data) != 0) return false;
    // The quotient picks the word and the remainder the bit: CAP_FOWNER is 3, so bit 3 of data[0]
    // is cleared. The permitted set stays as it is; the effective one is what the kernel checks.
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// While it lives, no file of the process can grow (as on a full disk): a write into a file fails with
// EFBIG instead of ending the process.
class NoRoomForFiles {
public:
    NoRoomForFiles() {
        getrlimit(RLIMIT_FSIZE, &before);
        // Has to come before the limit: a write between the two steps would otherwise meet the
        // signal's default action, which ends the process.
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit none = before;
        // Lowering the soft limit alone lets the destructor raise it again without privileges; the
        // hard limit is left as it was.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles() {
        // Undone in reverse, so the signal is still ignored for as long as the limit holds.
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, previousHandler);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit before{};
    sighandler_t previousHandler = SIG_DFL;
};

// GoogleTest builds a new fixture for each test, so folder and log start empty. The brisel folder
// inside is not created here: a store's first write has to make it, and some tests put a plain
// file in its place.
class DefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    LogCapture log;

    QString folder() const { return dir.path() + QStringLiteral("/brisel"); }
    QString file() const { return folder() + QStringLiteral("/defaults.json"); }

    static void writeFile(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }

    static QByteArray readFile(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Folders are listed as well, because a folder found where the file belongs is set aside under
    // the same name pattern.
    QStringList asideFiles() const {
        return QDir(folder()).entryList({QStringLiteral("defaults.json.corrupt-*")},
                                        QDir::Files | QDir::Dirs);
    }
};

}  // namespace

TEST_F(DefaultsTest, MissingKeysReadAsThePlatformsFallbacks) {
    Defaults defaults;
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
    EXPECT_EQ(defaults.doubleForKey("missing"), 0.0);
    EXPECT_FALSE(defaults.stringForKey("missing"));
    EXPECT_FALSE(defaults.stringArrayForKey("missing"));
    EXPECT_FALSE(defaults.arrayForKey("missing"));
    EXPECT_FALSE(defaults.dictionaryForKey("missing"));
    EXPECT_FALSE(defaults.object("missing"));
}

TEST_F(DefaultsTest, TypedReadsOfEveryKind) {
    // Each row stores one value and states what every typed read makes of it. Numbers and bools
    // convert among each other, reals lose their fraction toward zero (-2.9 reads as -2), and text
    // is not interpreted: "YES" is false and 0. An empty list passes as a list of texts, whereas a
    // single non-text entry makes the text read answer nothing.
    struct Case {
        const char* name;
        Value stored;
        bool asBool;
        qint64 asInteger;
        double asDouble;
        bool isString;
        bool isStringArray;
        bool isArray;
        bool isDictionary;
    };
    // Far beyond the largest qint64, about 9.2e18, so the integer read has to stop at that
    // maximum; a plain cast would be undefined.
    const double big = 1e300;
    const Case cases[] = {
        {"true", Value(true), true, 1, 1.0, false, false, false, false},
        {"false", Value(false), false, 0, 0.0, false, false, false, false},
        {"integer", Value(7), true, 7, 7.0, false, false, false, false},
        {"zero", Value(0), false, 0, 0.0, false, false, false, false},
        {"real", Value(2.9), true, 2, 2.9, false, false, false, false},
        {"negative real", Value(-2.9), true, -2, -2.9, false, false, false, false},
        {"huge real", Value(big), true, std::numeric_limits<qint64>::max(), big, false, false, false, false},
        {"text", Value("YES"), false, 0, 0.0, true, false, false, false},
        {"texts", Value(ValueList{"a", "b"}), false, 0, 0.0, false, true, true, false},
        {"empty array", Value(ValueList{}), false, 0, 0.0, false, true, true, false},
        {"one non-text", Value(ValueList{"a", 1, "c"}), false, 0, 0.0, false, false, true, false},
        {"dictionary", Value(ValueMap{{"a", 1}}), false, 0, 0.0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Defaults defaults;
        defaults.set("k", c.stored);
        EXPECT_EQ(defaults.boolForKey("k"), c.asBool);
        EXPECT_EQ(defaults.integerForKey("k"), c.asInteger);
        EXPECT_EQ(defaults.doubleForKey("k"), c.asDouble);
        EXPECT_EQ(defaults.stringForKey("k").has_value(), c.isString);
        EXPECT_EQ(defaults.stringArrayForKey("k").has_value(), c.isStringArray);
        EXPECT_EQ(defaults.arrayForKey("k").has_value(), c.isArray);
        EXPECT_EQ(defaults.dictionaryForKey("k").has_value(), c.isDictionary);
        ASSERT_TRUE(defaults.object("k"));
        EXPECT_TRUE(*defaults.object("k") == c.stored);
    }

    Defaults defaults;
    defaults.set("texts", Value(ValueList{"a", "b"}));
    EXPECT_EQ(defaults.stringArrayForKey("texts"), QStringList({"a", "b"}));
    defaults.set("mixed", Value(ValueList{"a", 1}));
    EXPECT_EQ(defaults.arrayForKey("mixed")->size(), 2u);
    EXPECT_TRUE((*defaults.arrayForKey("mixed"))[1].isInteger());
    defaults.set("text", "hello");
    EXPECT_EQ(defaults.stringForKey("text"), QStringLiteral("hello"));
    // NaN has no nearest integer to stop at, so it reads as 0.
    defaults.set("nan", Value(std::nan("")));
    EXPECT_EQ(defaults.integerForKey("nan"), 0);
}

TEST_F(DefaultsTest, RegisteredValuesAnswerUntilAValueOfAnyKindIsSet) {
    Defaults defaults;
    defaults.registerDefaults({{"flag", true}, {"interval", 15}, {"style", "dashboard"}});
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("interval"), 15);
    EXPECT_EQ(defaults.stringForKey("style"), QStringLiteral("dashboard"));

    // A present value of another kind hides the registered default.
    defaults.set("flag", "true");
    // Text is not parsed as a number, so the read below gives 0, neither 20 nor the registered 15.
    defaults.set("interval", "20");
    defaults.set("style", 3);
    EXPECT_FALSE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("interval"), 0);
    EXPECT_FALSE(defaults.stringForKey("style"));

    // Removing the value brings the registered one back.
    defaults.remove("flag");
    EXPECT_TRUE(defaults.boolForKey("flag"));

    // Registering again replaces the registered value, not a set one.
    defaults.registerDefaults({{"flag", false}, {"interval", 30}});
    // Answers the new default because its stored text was removed above; interval keeps its stored
    // text "20" and so still gives 0, not the new 30.
    EXPECT_FALSE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("interval"), 0);
    EXPECT_EQ(defaults.stringForKey("style"), std::nullopt);
}

TEST_F(DefaultsTest, TheRegistrationLayerIsNeverWritten) {
    {
        Defaults defaults(file());
        defaults.registerDefaults({{"registered", true}, {"shared", 1}});
        EXPECT_FALSE(QFile::exists(file()));
        defaults.set("own", 5);
        defaults.set("shared", 2);
        EXPECT_EQ(defaults.persistentDomain(), (ValueMap{{"own", 5}, {"shared", 2}}));
    }
    Defaults reopened(file());
    EXPECT_EQ(reopened.persistentDomain(), (ValueMap{{"own", 5}, {"shared", 2}}));
    EXPECT_FALSE(readFile(file()).contains("registered"));
}

TEST_F(DefaultsTest, RunOverridesAnswerFirstAndAreNeverWritten) {
    {
        Defaults defaults(file());
        defaults.registerDefaults({{"address", "registered"}});
        defaults.set("address", "stored");
        defaults.setRunOverride("address", "for this run");
        defaults.setRunOverride("other", 7);
        EXPECT_EQ(defaults.stringForKey("address"), QStringLiteral("for this run"));
        EXPECT_EQ(defaults.integerForKey("other"), 7);
        // A later write is stored, but the run's value still answers.
        defaults.set("address", "stored again");
        EXPECT_EQ(defaults.stringForKey("address"), QStringLiteral("for this run"));
        EXPECT_EQ(defaults.persistentDomain(), (ValueMap{{"address", "stored again"}}));
    }
    EXPECT_FALSE(readFile(file()).contains("for this run"));
    // A new store on the file knows nothing of the override and answers what was stored beneath
    // it.
    EXPECT_EQ(Defaults(file()).stringForKey("address"), QStringLiteral("stored again"));
}

TEST_F(DefaultsTest, ValuesSurviveAReopenWithTheirKinds) {
    // 3.0 is the telling value: written as a bare 3 it would come back as an integer. The text
    // holds quotes, letters outside ASCII and a character beyond 16 bits, which QString keeps as
    // two units.
    const ValueMap values{
        {"bool", true},
        {"integer", qint64(-12)},
        {"real", 3.0},
        {"text", QStringLiteral("Grüße \"quoted\" \U0001F600")},
        {"array", ValueList{1, 1.5, "x", ValueList{false}}},
        {"dictionary", ValueMap{{"inner", 2}}},
    };
    {
        Defaults defaults(file());
        for (const auto& [key, value] : values) defaults.set(key, value);
        defaults.set("gone", 1);
        defaults.remove("gone");
        EXPECT_EQ(defaults.filePath(), file());
    }
    const QByteArray json = readFile(file());
    EXPECT_TRUE(json.contains("\"integer\": -12")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"real\": 3.0")) << json.toStdString();

    Defaults reopened(file());
    EXPECT_EQ(reopened.persistentDomain(), values);
    EXPECT_TRUE(reopened.object("real")->isReal());
    EXPECT_TRUE(reopened.object("integer")->isInteger());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(DefaultsTest, UpdateReadsTheApplicationLayerAndCanRemove) {
    Defaults defaults(file());
    defaults.registerDefaults({{"count", 100}});
    // Starts with a value, so that finding it empty afterwards proves the callback ran and was
    // given nothing.
    std::optional<Value> seen = Value(-1);
    defaults.update("count", [&](const std::optional<Value>& current) {
        seen = current;
        return std::optional<Value>(Value(1));
    });
    EXPECT_FALSE(seen);  // the registered value is not the application layer's
    EXPECT_EQ(defaults.integerForKey("count"), 1);

    defaults.update("count", [](const std::optional<Value>&) { return std::optional<Value>(); });
    EXPECT_EQ(defaults.integerForKey("count"), 100);
    EXPECT_EQ(Defaults(file()).persistentDomain(), ValueMap{});
}

TEST_F(DefaultsTest, FilesThatDoNotHoldDefaultsAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        QByteArray contents;  // empty: a folder stands where the file should be
    };
    // Each row fails in its own way: bad syntax, valid JSON that is no object, no value at all, a
    // lone null, and a byte that UTF-8 never uses. The "empty" row holds a newline because truly
    // empty contents select the folder case.
    const Case cases[] = {
        {"garbage", "{\"a\": 1,,"},
        {"an array", "[1, 2]"},
        {"empty", "\n"},
        {"only null", "null"},
        {"not UTF-8", "{\"a\": \"\xFF\"}"},
        {"a folder", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last row left, or its set-aside file would be counted with this one's.
        QDir(folder()).removeRecursively();
        log.clear();
        if (c.contents.isEmpty())
            QDir().mkpath(file());
        else
            writeFile(file(), c.contents);

        Defaults defaults(file());
        EXPECT_TRUE(defaults.persistentDomain().empty());
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(aside[0].contains(
            QRegularExpression(QStringLiteral("^defaults\\.json\\.corrupt-\\d{8}-\\d{6}$"))))
            << aside[0].toStdString();
        // Stamped by the platform's clock, so that a scripted run names it the same way every time.
        EXPECT_EQ(aside[0], QStringLiteral("defaults.json.corrupt-") +
                                platform::clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        if (!c.contents.isEmpty()) {
            EXPECT_EQ(readFile(folder() + u'/' + aside[0]), c.contents);
        }
        ASSERT_EQ(log.containing(file()).size(), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.lines()[0].contains(aside[0]));

        // The store works on: the next write makes a new file, and the kept one stays.
        defaults.set("after", true);
        EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"after", true}}));
        EXPECT_EQ(asideFiles(), aside);
    }
}

// A null anywhere in the file is no value: it alone is left out, named in one line of the log, and the
// file is read, not kept aside.
TEST_F(DefaultsTest, ANullIsLeftOutAndEveryOtherValueIsKept) {
    QByteArray manyNulls = "{";
    // Gives twelve nulls, k0 to k11, two above the ten that the log names one by one; "kept"
    // follows because the last comma needs an entry after it.
    for (int i = 0; i < 12; ++i) manyNulls += QByteArray("\"k") + QByteArray::number(i) + "\": null, ";
    manyNulls += "\"kept\": 1}";
    struct Case {
        const char* name;
        QByteArray contents;
        ValueMap values;
        QString places;
    };
    // The places are JSON Pointers, in which "~" becomes ~0 and "/" becomes ~1: the key o:A#b/c~
    // is named o:A#b~1c~0. Indexes count positions in the file, so the nulls of ["a", null, "b",
    // null] are 1 and 3, although "b" moves to index 1 once they are gone. A container that loses
    // its last entry stays, as with "d", which becomes an empty map.
    const Case cases[] = {
        {"under an unknown key",
         R"({"someFutureKey": null, "autoRehide": false, "hiddenItems": ["b:x#Item-0"]})",
         {{"autoRehide", false}, {"hiddenItems", ValueList{"b:x#Item-0"}}},
         "/someFutureKey"},
        {"under a known key",
         R"({"autoRehide": null, "rehideInterval": 30})",
         {{"rehideInterval", 30}},
         "/autoRehide"},
        {"in an array",
         R"({"hiddenItems": ["a", null, "b", null], "x": 2.5})",
         {{"hiddenItems", ValueList{"a", "b"}}, {"x", 2.5}},
         "/hiddenItems/1, /hiddenItems/3"},
        {"nested in a dictionary",
         R"({"brisel.labelCache": {"n:WiFi": "Wi-Fi", "o:A#b/c~": null}})",
         {{"brisel.labelCache", ValueMap{{"n:WiFi", "Wi-Fi"}}}},
         "/brisel.labelCache/o:A#b~1c~0"},
        {"deeper",
         R"({"a": [{"b": null, "c": [null, true]}], "d": {"e": null}})",
         {{"a", ValueList{ValueMap{{"c", ValueList{true}}}}}, {"d", ValueMap{}}},
         "/a/0/b, /a/0/c/0, /d/e"},
        {"only nulls", R"({"a": null})", {}, "/a"},
        {"more than ten",
         manyNulls,
         {{"kept", 1}},
         "/k0, /k1, /k2, /k3, /k4, /k5, /k6, /k7, /k8, /k9 and 2 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        log.clear();
        writeFile(file(), c.contents);

        Defaults defaults(file());
        EXPECT_EQ(defaults.persistentDomain(), c.values);
        EXPECT_TRUE(asideFiles().isEmpty());
        // Reading leaves the file as it is; the nulls are not cleaned out of it by loading alone.
        EXPECT_EQ(readFile(file()), c.contents);
        ASSERT_EQ(log.containing(file()).size(), 1) << log.lines().join('\n').toStdString();
        // The semicolon closes the list, so a message naming further places would not match.
        EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("left out at ") + c.places + u';'))
            << log.lines()[0].toStdString();
    }
}

TEST_F(DefaultsTest, ASecondCorruptFileDoesNotReplaceTheFirstKeptOne) {
    writeFile(file(), "first");
    Defaults first(file());
    writeFile(file(), "second");
    // Both stores may open within one second, and the stamp in the name counts whole seconds, so
    // the second name has to differ in some further way.
    Defaults second(file());
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 2);
    QStringList contents;
    for (const QString& name : aside) contents << QString::fromUtf8(readFile(folder() + u'/' + name));
    contents.sort();
    EXPECT_EQ(contents, QStringList({"first", "second"}));
}

TEST_F(DefaultsTest, AFailedWriteLosesNothingAndIsRetriedWithTheNextWrite) {
    // A file where the folder should be makes every write fail, also for the superuser.
    writeFile(dir.path() + QStringLiteral("/brisel"), "in the way");
    Defaults defaults(file());
    defaults.set("a", 1);
    defaults.set("b", "two");
    EXPECT_EQ(defaults.integerForKey("a"), 1);
    EXPECT_EQ(defaults.stringForKey("b"), QStringLiteral("two"));
    // Logged when the failure begins, not again for every write while it lasts.
    EXPECT_EQ(log.containing(QStringLiteral("cannot be written")).size(), 1)
        << log.lines().join('\n').toStdString();

    QFile::remove(dir.path() + QStringLiteral("/brisel"));
    // With the obstacle gone, this write has to carry a and b along, not c alone.
    defaults.set("c", 3.5);
    EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"a", 1}, {"b", "two"}, {"c", 3.5}}));
    EXPECT_EQ(log.containing(QStringLiteral("written again")).size(), 1);
}

TEST_F(DefaultsTest, ALastingWriteFailureIsLoggedOnceUntilAWriteSucceeds) {
    Defaults defaults(file());
    // Succeeds, so the failures that follow begin from a working store with its file in place.
    defaults.set("a", 0);
    const QString cannot = QStringLiteral("cannot be written");
    {
        // Every failed write names another temporary file; it is still the one failure.
        NoRoomForFiles full;
        for (int n = 1; n <= 5; ++n) defaults.set("n", n);
    }
    EXPECT_EQ(log.containing(cannot).size(), 1) << log.lines().join('\n').toStdString();
    // Another cause while the failure lasts is not logged either.
    QDir(folder()).removeRecursively();
    writeFile(dir.path() + QStringLiteral("/brisel"), "in the way");
    defaults.set("n", 6);
    EXPECT_EQ(log.containing(cannot).size(), 1) << log.lines().join('\n').toStdString();

    QFile::remove(dir.path() + QStringLiteral("/brisel"));
    defaults.set("n", 7);
    EXPECT_EQ(log.containing(QStringLiteral("written again")).size(), 1);
    EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"a", 0}, {"n", 7}}));
    {
        // After a write that succeeded, a new failure is logged again.
        NoRoomForFiles full;
        defaults.set("n", 8);
        defaults.set("n", 9);
    }
    // Two in total: one for the first stretch of failures, one for n = 8; n = 9 belongs to the
    // same stretch and adds none.
    EXPECT_EQ(log.containing(cannot).size(), 2) << log.lines().join('\n').toStdString();
    EXPECT_EQ(defaults.integerForKey("n"), 9);
}

TEST_F(DefaultsTest, AWriteThatChangesNothingStillRetriesAFailedOne) {
    writeFile(dir.path() + QStringLiteral("/brisel"), "in the way");
    Defaults defaults(file());
    defaults.set("a", 1);
    QFile::remove(dir.path() + QStringLiteral("/brisel"));
    // The value equals the one in memory, yet the store may not skip the write, since the file
    // does not hold it.
    defaults.set("a", 1);
    EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"a", 1}}));
}

TEST_F(DefaultsTest, AReadOnlyFolderLosesNothing) {
    QDir().mkpath(folder());
    // 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ(chmod(QFile::encodeName(folder()).constData(), 0500), 0);
    Defaults defaults(file());
    // The writes come from a thread for which permissions bind, also when the tests run as the superuser.
    std::thread writer([&] {
        // Capabilities belong to a thread, so the main thread keeps its own. A failed ASSERT here
        // ends the lambda, not the test.
        ASSERT_TRUE(dropFilePermissionOverrides());
        defaults.set("a", 1);
        defaults.set("b", 2);
    });
    writer.join();
    EXPECT_EQ(defaults.integerForKey("b"), 2);
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(log.containing(QStringLiteral("cannot be written")).size(), 1);

    // Needed for the next write, and for QTemporaryDir to clear the folder afterwards. The test
    // body runs just EXPECTs between the two chmod calls, so a failed check still gets here.
    ASSERT_EQ(chmod(QFile::encodeName(folder()).constData(), 0700), 0);
    defaults.set("c", 3);
    EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"a", 1}, {"b", 2}, {"c", 3}}));
}

TEST_F(DefaultsTest, WritesLeaveNoTemporaryFilesBehind) {
    Defaults defaults(file());
    for (int i = 0; i < 5; ++i) defaults.set(QStringLiteral("k%1").arg(i), i);
    // QDir::Hidden brings names with a leading dot into the list, so a leftover temporary file of
    // that kind would show.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"defaults.json"}));
}

namespace {

// `threads` writers each doing `rounds` counted updates, plain writes and reads of the same domain.
void writeConcurrently(Defaults& defaults, int threads, int rounds) {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&defaults, t, rounds] {
            const QString own = QStringLiteral("thread%1").arg(t);
            for (int i = 0; i < rounds; ++i) {
                // Has to read and store in one step: with a separate read and set, two threads
                // could both see 5 and both store 6, and one count would be lost.
                defaults.update("counter", [](const std::optional<Value>& current) {
                    const qint64 count = current ? current->toInteger().value_or(0) : 0;
                    return std::optional<Value>(Value(count + 1));
                });
                defaults.set(own, i);
                // A write is visible to the next read at once.
                EXPECT_EQ(defaults.integerForKey(own), i);
                (void)defaults.stringArrayForKey("counter");
                (void)defaults.persistentDomain();
            }
        });
    }
    for (auto& worker : workers) worker.join();
}

}  // namespace

TEST_F(DefaultsTest, ConcurrentWritersLoseNothing) {
    Defaults defaults;
    writeConcurrently(defaults, 8, 500);
    EXPECT_EQ(defaults.integerForKey("counter"), 8 * 500);
    // One key for each of the 8 threads, and the counter.
    EXPECT_EQ(defaults.persistentDomain().size(), 9u);
}

TEST_F(DefaultsTest, ConcurrentWritersLeaveTheFileHoldingTheLastState) {
    // Every write reaches the disk, so fewer of them here.
    Defaults defaults(file());
    writeConcurrently(defaults, 4, 10);
    EXPECT_EQ(defaults.integerForKey("counter"), 4 * 10);
    // Compares file and memory: a thread that writes late must not leave an older state over a
    // newer one.
    EXPECT_EQ(Defaults(file()).persistentDomain(), defaults.persistentDomain());
}

TEST_F(DefaultsTest, TheStandardDomainTakesItsFileWhenTold) {
    // One object for the whole process, so what is set or registered here outlives this test.
    Defaults& standard = Defaults::standard();
    standard.registerDefaults({{"registered", 1}});
    // Values set before there is a file are kept and written once there is one.
    standard.set("early", true);
    // Both sides hold "early": the value set before (true) has to win over the file's false, while
    // fromFile is taken over, and the merged result is written back.
    writeFile(file(), R"({"early": false, "fromFile": "x"})");
    Defaults::setStandardPath(file());
    EXPECT_EQ(standard.filePath(), file());
    EXPECT_TRUE(standard.boolForKey("early"));
    EXPECT_EQ(standard.stringForKey("fromFile"), QStringLiteral("x"));
    EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"early", true}, {"fromFile", "x"}}));

    // Another file replaces the values; the registration stays.
    const QString other = dir.path() + QStringLiteral("/other/defaults.json");
    writeFile(other, R"({"another": 2})");
    // This time nothing is merged: early and fromFile go from the store, and the file left behind
    // keeps them.
    Defaults::setStandardPath(other);
    EXPECT_EQ(standard.persistentDomain(), (ValueMap{{"another", 2}}));
    EXPECT_EQ(standard.integerForKey("registered"), 1);
    standard.set("later", 3);
    EXPECT_EQ(Defaults(other).persistentDomain(), (ValueMap{{"another", 2}, {"later", 3}}));
    EXPECT_EQ(Defaults(file()).persistentDomain(), (ValueMap{{"early", true}, {"fromFile", "x"}}));
}
