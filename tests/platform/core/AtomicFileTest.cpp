// The one atomic file writer: what stands at the target before (nothing, a file, a link, a dangling
// link) is replaced by a regular file with the new contents, a link's destination is never written,
// and a write that cannot be made leaves the target as it was and no temporary file behind.

#include "platform/api/AtomicFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The marker text for a file that cannot be opened keeps that case apart from an empty file, so a
// comparison fails with a readable reason.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Makes the parent folders first, because QFile does not. The contents are flushed when the QFile
// goes out of scope, so they are on disk once this returns. A failed ASSERT leaves this helper but
// not the test that called it.
void put(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

class AtomicFileTest : public ::testing::Test {
protected:
    QString at(const QString& relative) const { return folder.filePath(relative); }
    // Every entry of the folder tree, so a test can tell that no temporary file was left.
    QStringList entries() const {
        QStringList all;
        // Held in a std::function so that the lambda can call itself by name for subfolders.
        std::function<void(const QString&)> list = [&](const QString& path) {
            // Hidden entries are listed because a temporary file may start with a dot, and System
            // entries because Qt counts dangling links among them.
            for (const QFileInfo& info : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                  QDir::System | QDir::NoDotAndDotDot)) {
                all << QDir(folder.path()).relativeFilePath(info.filePath());
                // Links to folders are listed but not entered; following them could leave the
                // test's tree or go round in a loop.
                if (info.isDir() && !info.isSymLink()) list(info.filePath());
            }
        };
        list(folder.path());
        // Sorting makes the result independent of the order in which the folders are walked, so it
        // can be compared with a fixed list.
        all.sort();
        return all;
    }

    QTemporaryDir folder;
};

TEST_F(AtomicFileTest, WhateverStoodAtTheTargetBecomesARegularFileWithTheNewContents) {
    struct Case {
        const char* name;
        std::function<void(const QDir& folder)> before;
        QStringList entriesAfter;
    };
    // The expected entries also show what must not appear: after the dangling link case there is
    // no "nowhere", so the write did not go through the link. In the other link case "victim" has
    // to remain beside the new file.
    const Case cases[] = {
        {"nothing, in a folder still to be made", [](const QDir&) {}, {"new", "new/target"}},
        {"an older file", [](const QDir& t) { put(t.filePath("new/target"), "old"); }, {"new", "new/target"}},
        {"a link to another file",
         [](const QDir& t) {
             put(t.filePath("victim"), "victim's own");
             t.mkpath("new");
             ASSERT_TRUE(QFile::link(t.filePath("victim"), t.filePath("new/target")));
         },
         {"new", "new/target", "victim"}},
        {"a link that leads nowhere",
         [](const QDir& t) {
             t.mkpath("new");
             ASSERT_TRUE(QFile::link(t.filePath("nowhere"), t.filePath("new/target")));
         },
         {"new", "new/target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively() deletes the temporary folder itself too, so it is made again before
        // the case sets up its own starting state.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        c.before(QDir(folder.path()));

        QString error;
        ASSERT_TRUE(platform::writeFileAtomically(at("new/target"), "new contents", &error))
            << error.toStdString();
        const QFileInfo written(at("new/target"));
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        EXPECT_EQ(contentsOf(at("new/target")), "new contents");
        // Masks out the owner's bits and expects nothing to remain. A file with mode 0600 passes;
        // 0644 would leave ReadGroup and ReadOther and fail.
        EXPECT_EQ(written.permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        EXPECT_EQ(entries(), c.entriesAfter);
        // Of the cases above, one makes a victim. Its contents must be unchanged, since replacing
        // a link must not touch what it points to.
        if (QFileInfo::exists(at("victim"))) {
            EXPECT_EQ(contentsOf(at("victim")), "victim's own");
        }
    }
}

TEST_F(AtomicFileTest, AWriteThatCannotBeMadeSaysWhyAndLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        const char* target;
        std::function<void(const QDir& folder)> before;
        const char* errorMentions;
    };
    // The folder at the target has something inside it, so the entry list would also show if it
    // had been emptied. In the second case a regular file takes the place of a parent folder, so
    // the failure comes before there is anything to write.
    const Case cases[] = {
        {"the target is a folder", "target", [](const QDir& t) { t.mkpath("target/inside"); },
         "cannot replace"},
        {"a file stands where the folder should be", "blocked/target",
         [](const QDir& t) { put(t.filePath("blocked"), "a file"); }, "cannot create the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        c.before(QDir(folder.path()));
        // Taken after the case's setup, so the comparison at the end finds both a lost entry and a
        // temporary file left behind.
        const QStringList before = entries();

        QString error;
        EXPECT_FALSE(platform::writeFileAtomically(at(QString::fromLatin1(c.target)), "lost", &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.errorMentions))) << error.toStdString();
        EXPECT_EQ(entries(), before);
    }
}

}  // namespace
