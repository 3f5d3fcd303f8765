/*
 * Exercises observer registration, posting and removal on a NotificationCenter. Posting calls the
 * matching observers directly on the posting thread, so a test can check what its lambdas recorded
 * as soon as post returns. The tests also change the observers and post again from inside a
 * callback, and do both from several threads at once. Most use a local center; the last one uses
 * the shared centers and has to take its observer out again.
 */
#include "platform/api/NotificationCenter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenterTest, PostsToTheObserversOfTheNameInTheOrderTheyWereAdded) {
    NotificationCenter center;
    QStringList calls;
    center.addObserver("ping", [&](const Notification& n) { calls << "first:" + n.name; });
    center.addObserver("other", [&](const Notification&) { calls << "other"; });
    // An empty name observes every notification. Such an observer keeps its place in the order of
    // adding, so for "ping" it runs between the two named ones.
    center.addObserver(QString(), [&](const Notification& n) { calls << "all:" + n.name; });
    center.addObserver(
        "ping", [&](const Notification& n) { calls << "second:" + n.userInfo.value("pid").toString(); });

    center.post("ping", {{"pid", 42}});
    EXPECT_EQ(calls, QStringList({"first:ping", "all:ping", "second:42"}));

    calls.clear();
    center.post("unobserved");
    EXPECT_EQ(calls, QStringList({"all:unobserved"}));
}

TEST(NotificationCenterTest, ObserversRunOnThePostingThread) {
    NotificationCenter center;
    std::thread::id observedOn;
    center.addObserver("n", [&](const Notification&) { observedOn = std::this_thread::get_id(); });
    std::thread poster([&] { center.post("n"); });
    // The id must be read before join, because a joined thread object no longer has one. The join
    // also makes the write to observedOn visible here.
    const std::thread::id posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(observedOn, posterId);
}

TEST(NotificationCenterTest, ObserversMayChangeTheObserversWhilePosted) {
    NotificationCenter center;
    QStringList calls;
    // Declared before the first observer because that lambda captures it by reference; the token
    // is known only once the second observer has been added.
    NotificationCenter::Token later = 0;
    center.addObserver("n", [&](const Notification&) {
        calls << "remover";
        center.removeObserver(later);
        center.addObserver("n", [&](const Notification&) { calls << "added"; });
    });
    later = center.addObserver("n", [&](const Notification&) { calls << "removed"; });

    center.post("n");
    // The removed observer is not called even though the post began before it was removed; the one
    // added during the post first hears the next post.
    EXPECT_EQ(calls, QStringList({"remover"}));

    calls.clear();
    center.post("n");
    // The remover runs again in this post and adds another observer, yet "added" appears once:
    // only the one from the first post is heard. Removing the same token a second time changes
    // nothing.
    EXPECT_EQ(calls, QStringList({"remover", "added"}));
}

TEST(NotificationCenterTest, AnObserverMayPostAgain) {
    NotificationCenter center;
    int depth = 0;
    center.addObserver("n", [&](const Notification&) {
        // The nested posts run to their end inside the outer one, taking depth from 1 to 3, where
        // the condition stops them. A center that held a non-recursive lock while calling
        // observers would hang here.
        if (++depth < 3) center.post("n");
    });
    center.post("n");
    EXPECT_EQ(depth, 3);
}

TEST(NotificationCenterTest, RemovedObserversHearNothing) {
    NotificationCenter center;
    int calls = 0;
    const auto token = center.addObserver("n", [&](const Notification&) { ++calls; });
    center.removeObserver(token);
    center.removeObserver(token);  // twice does no harm
    center.removeObserver(12345);
    center.post("n");
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, PostsAndObservationsFromManyThreads) {
    NotificationCenter center;
    // Atomic because the observer runs on all six posting threads, possibly at the same time.
    std::atomic<int> heard{0};
    center.addObserver("n", [&](const Notification&) { heard.fetch_add(1); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // Adding and removing under another name changes the set of observers while other
                // threads post, without adding to the count of 6 * 200.
                const auto token = center.addObserver("other", [](const Notification&) {});
                center.post("n");
                center.removeObserver(token);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(heard.load(), 6 * 200);
}

TEST(NotificationCenterTest, TheSharedCentresAreDistinct) {
    int heard = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        platform::WorkspaceNotification::didLaunchApplication, [&](const Notification&) { ++heard; });
    NotificationCenter::workspaceCenter().post(platform::WorkspaceNotification::didLaunchApplication);
    EXPECT_EQ(heard, 0);
    NotificationCenter::defaultCenter().post(platform::WorkspaceNotification::didLaunchApplication);
    EXPECT_EQ(heard, 1);
    // The shared center outlives this test and the lambda refers to the local heard, so a later
    // post would write to a dead variable if the observer stayed.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}
