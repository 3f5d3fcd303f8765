// The login item as an XDG autostart entry: its states, registering and unregistering, failures with
// the system's error text, and Exec lines that keep any program path intact.

#include "platform/services/XdgLoginItem.h"
#include "platform/api/LoginItem.h"
#include "platform/api/Paths.h"
#include "support/ScopedService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using platform::LoginItemStatus;
using platform::services::XdgLoginItem;

namespace {

// Checks the login item against real files in a temporary folder that is new for each test. An
// entry is written by hand or by registerItem(), and status() then has to judge it from what is on
// disk. What entryContents() produces is also decoded by execArguments(), a reader of the tests'
// own, so a mistake that the service makes alike in writing and reading still shows. The last test
// goes through the process-wide service instead and changes the home folder of the whole process
// while it runs.
QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A failed ASSERT leaves only this function, and the calling test goes on. Opening for writing
// empties an existing file, and the contents are on disk at return because the QFile closes as it
// goes out of scope.
void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Reads the Exec value as a desktop environment does: the value's escapes, then the quoting of the
// arguments, then the "%%" field code.
QStringList execArguments(const QByteArray& entry) {
    // Groups are not looked at and the last Exec line wins, which is enough for entries that hold
    // a single one.
    QString exec;
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec=")) exec = QString::fromUtf8(line.mid(5));
    }
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is.
        if (exec.at(i) != u'\\' || i + 1 == exec.size()) {
            value += exec.at(i);
            continue;
        }
        const QChar next = exec.at(++i);
        // A character without a meaning of its own stands for itself, so two backslashes become
        // one here.
        value += next == u'n'   ? QChar(u'\n')
                 : next == u't' ? QChar(u'\t')
                 : next == u'r' ? QChar(u'\r')
                 : next == u's' ? QChar(u' ')
                                : next;
    }
    // The quoting is undone in a second pass, because it applies to the value after its escapes.
    // Four backslashes inside quotes are two after the first pass and one after this.
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Kept apart from whether current is empty, so that a pair of quotes with nothing between them
    // still counts as an argument.
    bool inArgument = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (quoted) {
            // Inside quotes a backslash escapes only these four characters; before any other it is
            // an ordinary character and is kept.
            if (c == u'\\' && i + 1 < value.size() && QStringLiteral("\"`$\\").contains(value.at(i + 1))) {
                current += value.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            // Several blanks in a row end one argument and add no empty ones.
            if (inArgument) arguments += current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            // A quote may also open in the middle of an argument: a"b c"d reads as the one
            // argument ab cd.
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (inArgument) arguments += current;
    // Comes last and per argument: "50%%" becomes "50%" and "%%f" becomes a literal "%f". Single
    // field codes are left standing.
    for (QString& argument : arguments) argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// Nothing here creates this file, so the states expected for it do not depend on the program being
// on disk.
const QString kProgram = QStringLiteral("/opt/brisel/bin/brisel");

// The autostart folder does not exist at first. Tests that write an entry by hand make it
// themselves, while registerItem() has to cope without it.
class XdgLoginItemTest : public ::testing::Test {
protected:
    QString autostart() const { return home.path() + QStringLiteral("/autostart"); }
    QString entry() const { return autostart() + QStringLiteral("/brisel.desktop"); }
    // A new object at each call, so a state seen after registering through another one can only
    // come from the file.
    XdgLoginItem item() const { return XdgLoginItem(autostart(), kProgram); }

    QTemporaryDir home;
};

TEST_F(XdgLoginItemTest, OnlyAnEntryThatStartsThisProgramAtLoginIsEnabled) {
    struct Case {
        const char* name;
        const char* contents;  // nullptr: no entry
        LoginItemStatus status;
    };
    // Needs a name of its own: the table keeps only a pointer into these bytes, which must live as
    // long as the loop.
    const QByteArray own = XdgLoginItem::entryContents(kProgram);
    // The path is compared in its cleaned form, so "/opt//brisel/bin/../bin/brisel" is ours, but
    // as a whole, so "brisel2" is not. Keys count only in the [Desktop Entry] group and only under
    // their full name.
    const Case cases[] = {
        {"no entry", nullptr, LoginItemStatus::NotRegistered},
        {"own entry", own.constData(), LoginItemStatus::Enabled},
        {"plain path", "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\n",
         LoginItemStatus::Enabled},
        {"with arguments", "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel --x %U\n",
         LoginItemStatus::Enabled},
        {"unclean path", "[Desktop Entry]\nType=Application\nExec=\"/opt//brisel/bin/../bin/brisel\"\n",
         LoginItemStatus::Enabled},
        {"another program", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n",
         LoginItemStatus::NotRegistered},
        {"a name not on the path", "[Desktop Entry]\nType=Application\nExec=brisel-nowhere\n",
         LoginItemStatus::NotRegistered},
        {"a path that only begins like ours",
         "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel2\n", LoginItemStatus::NotRegistered},
        {"empty file", "", LoginItemStatus::NotRegistered},
        {"no Exec", "[Desktop Entry]\nType=Application\n", LoginItemStatus::NotRegistered},
        {"no Type", "[Desktop Entry]\nExec=/opt/brisel/bin/brisel\n", LoginItemStatus::NotRegistered},
        {"a link", "[Desktop Entry]\nType=Link\nExec=/opt/brisel/bin/brisel\n",
         LoginItemStatus::NotRegistered},
        {"unclosed quote", "[Desktop Entry]\nType=Application\nExec=\"/opt/brisel/bin/brisel\n",
         LoginItemStatus::NotRegistered},
        {"hidden", "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\nHidden=true\n",
         LoginItemStatus::NotRegistered},
        {"hidden with blanks",
         "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\nHidden = true\n",
         LoginItemStatus::NotRegistered},
        {"switched off",
         "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\nX-GNOME-Autostart-enabled=false\n",
         LoginItemStatus::NotRegistered},
        {"not hidden", "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\nHidden=false\n",
         LoginItemStatus::Enabled},
        {"hidden in another group",
         "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\n[Desktop Action x]\nHidden=true\n",
         LoginItemStatus::Enabled},
        {"Exec in another group",
         "[Desktop Entry]\nType=Application\n[Desktop Action x]\nExec=/opt/brisel/bin/brisel\n",
         LoginItemStatus::NotRegistered},
        {"similar key", "[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\nHiddenFoo=true\n",
         LoginItemStatus::Enabled},
        {"not parseable", "\x01\x02garbage", LoginItemStatus::NotRegistered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the entry of the one before.
        QFile::remove(entry());
        // An empty string is not nullptr, so "empty file" does get a file.
        if (c.contents) {
            ASSERT_TRUE(QDir().mkpath(autostart()));
            writeFile(entry(), c.contents);
        }
        EXPECT_EQ(item().status(), c.status);
    }
}

TEST_F(XdgLoginItemTest, AnEntryThatNamesTheProgramThroughALinkIsEnabled) {
    const QString program = home.path() + QStringLiteral("/real/brisel");
    const QString link = home.path() + QStringLiteral("/link");
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/real")));
    writeFile(program, "#!/bin/sh\n");
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/real"), link));
    ASSERT_TRUE(QDir().mkpath(autostart()));
    // The entry says link/brisel and the program is real/brisel. Cleaning the text cannot make
    // these equal; only following the link on disk does.
    writeFile(entry(), XdgLoginItem::entryContents(link + QStringLiteral("/brisel")));
    EXPECT_EQ(XdgLoginItem(autostart(), program).status(), LoginItemStatus::Enabled);
}

TEST_F(XdgLoginItemTest, AnUnreadableEntryIsNotRegistered) {
    // The superuser could read the entry in spite of its mode, and the first check would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(QDir().mkpath(autostart()));
    writeFile(entry(), XdgLoginItem::entryContents(kProgram));
    ASSERT_EQ(::chmod(QFile::encodeName(entry()).constData(), 0), 0);
    EXPECT_EQ(item().status(), LoginItemStatus::NotRegistered);
    // Works although the entry itself has mode 0: putting a new file in its place needs write
    // permission on the folder, not on the old file.
    EXPECT_EQ(item().registerItem(), std::nullopt);
    EXPECT_EQ(item().status(), LoginItemStatus::Enabled);
}

TEST_F(XdgLoginItemTest, UnknownProgramIsNotFound) {
    // There is no entry either, so an unknown program takes precedence over NotRegistered.
    EXPECT_EQ(XdgLoginItem(autostart(), QString()).status(), LoginItemStatus::NotFound);
}

TEST_F(XdgLoginItemTest, RegisterAndUnregister) {
    XdgLoginItem service = item();
    // The autostart folder is missing here, so registering has to create it.
    EXPECT_EQ(service.registerItem(), std::nullopt);
    EXPECT_EQ(service.status(), LoginItemStatus::Enabled);
    QFile written(entry());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray contents = written.readAll();
    EXPECT_TRUE(contents.startsWith("[Desktop Entry]\n"));
    // The leading line break makes sure that the key begins a line.
    EXPECT_TRUE(contents.contains("\nType=Application\n"));
    EXPECT_EQ(execArguments(contents), QStringList{QStringLiteral("/opt/brisel/bin/brisel")});
    // Written through a temporary file that is gone afterwards.
    EXPECT_EQ(QDir(autostart()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("brisel.desktop")});

    // The entry is still open for reading through written; on Linux it can be removed by name all
    // the same.
    EXPECT_EQ(service.unregisterItem(), std::nullopt);
    EXPECT_EQ(service.status(), LoginItemStatus::NotRegistered);
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_EQ(service.unregisterItem(), std::nullopt) << "nothing to remove is no failure";
}

TEST_F(XdgLoginItemTest, RegisteringReplacesAnEntryThatStartsNothingOfOurs) {
    for (const char* contents :
         {"[Desktop Entry]\nType=Application\nExec=/opt/brisel/bin/brisel\nHidden=true\n",
          "[Desktop Entry]\nType=Application\nExec=/old/path\n", ""}) {
        SCOPED_TRACE(contents);
        ASSERT_TRUE(QDir().mkpath(autostart()));
        writeFile(entry(), contents);
        // Without this check, Enabled afterwards would not show that registering changed anything.
        ASSERT_EQ(item().status(), LoginItemStatus::NotRegistered);
        EXPECT_EQ(item().registerItem(), std::nullopt);
        EXPECT_EQ(item().status(), LoginItemStatus::Enabled);
    }
}

TEST_F(XdgLoginItemTest, ExecLineKeepsAnyProgramPathIntact) {
    const QString paths[] = {
        QStringLiteral("/opt/Brisel App/bin/brisel"),
        QStringLiteral("/home/a b/\"quoted\" 'single'/brisel"),
        QStringLiteral("/tmp/$(touch pwned)/`id`/brisel"),
        QStringLiteral("/tmp/back\\slash/50%/%f %u/brisel"),
        QStringLiteral("/tmp/semi;colon|pipe&amp>gt<lt~tilde*?#()/brisel"),
        QStringLiteral("/tmp/line\nbreak\ttab/brisel"),
        QStringLiteral("/tmp/grüße/日本/brisel"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray contents = XdgLoginItem::entryContents(path);
        EXPECT_EQ(contents.count("\nExec="), 1) << "the path cannot end the line";
        // Exactly one argument: without quoting, "/opt/Brisel App/bin/brisel" would come back as
        // "/opt/Brisel" and "App/bin/brisel".
        EXPECT_EQ(execArguments(contents), QStringList{path});
        // And the entry reads back as starting that program.
        ASSERT_TRUE(QDir().mkpath(autostart()));
        writeFile(entry(), contents);
        EXPECT_EQ(XdgLoginItem(autostart(), path).status(), LoginItemStatus::Enabled);
    }
}

TEST_F(XdgLoginItemTest, FailuresCarryTheSystemErrorText) {
    // The autostart folder cannot be made where a file stands.
    writeFile(autostart(), "not a folder");
    // The entry's path would lead through a regular file, which the system reports as ENOTDIR. The
    // text is only searched for, so the message may say more around it.
    const std::optional<QString> blocked = item().registerItem();
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->contains(systemError(ENOTDIR))) << blocked->toStdString();
    EXPECT_EQ(item().status(), LoginItemStatus::NotRegistered);
    // Makes room for a real folder at the same path.
    QFile::remove(autostart());

    // An entry that cannot be removed.
    ASSERT_TRUE(QDir().mkpath(entry() + QStringLiteral("/inside")));
    const std::optional<QString> stuck = item().unregisterItem();
    ASSERT_TRUE(stuck);
    EXPECT_EQ(*stuck, systemError(EISDIR));
}

TEST_F(XdgLoginItemTest, ReadOnlyFolderCarriesTheSystemErrorText) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(QDir().mkpath(autostart()));
    const QByteArray folder = QFile::encodeName(autostart());
    // The folder can still be listed and entered, but no file can be created in it, not even a
    // temporary one.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    // Kept in a variable so that the mode is put back before the first ASSERT, which would leave
    // the test at once on failure.
    const std::optional<QString> error = item().registerItem();
    ::chmod(folder.constData(), 0755);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(systemError(EACCES))) << error->toStdString();
    EXPECT_FALSE(QFile::exists(entry()));
}

// Gives fixed answers. No test here expects RequiresApproval from the autostart entry, so seeing
// it shows that the replacement was asked.
class RecordingLoginItem final : public platform::LoginItemService {
public:
    LoginItemStatus status() const override { return LoginItemStatus::RequiresApproval; }
    std::optional<QString> registerItem() override { return QStringLiteral("refused"); }
    std::optional<QString> unregisterItem() override { return std::nullopt; }
};

TEST_F(XdgLoginItemTest, MainAppIsTheAutostartEntryOfTheRunsHome) {
    // The home is shared by the whole process and is put back at the end. The checks in between
    // are all EXPECT, so a failing one does not skip that.
    const QString previousHome = platform::paths::home();
    platform::paths::setHome(home.path());
    platform::LoginItemService& service = platform::LoginItemService::mainApp();
    EXPECT_EQ(service.registerItem(), std::nullopt);
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/.config/autostart/brisel.desktop")));
    EXPECT_EQ(service.status(), LoginItemStatus::Enabled);

    {
        // Declared before the scope object and so destroyed after it: the service is never left
        // pointing at a dead replacement.
        RecordingLoginItem replacement;
        testSupport::ScopedService<platform::LoginItemService> installed(&replacement);
        EXPECT_EQ(platform::LoginItemService::mainApp().status(), LoginItemStatus::RequiresApproval);
    }
    // The entry registered above is still on disk, so the state shows that the real service is
    // back.
    EXPECT_EQ(platform::LoginItemService::mainApp().status(), LoginItemStatus::Enabled);
    EXPECT_EQ(platform::LoginItemService::mainApp().unregisterItem(), std::nullopt);
    platform::paths::setHome(previousHome);
}

}  // namespace
