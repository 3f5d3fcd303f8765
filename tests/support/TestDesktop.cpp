/*
 * Sets up a simulated desktop with a temporary home and a virtual clock, and gives tests ways to
 * look at its bar items and send it mouse events. The constructor sets the home and clock before
 * it makes the desktop, and the destructor undoes this in reverse for the home. Time moves when
 * the clock is run, which is how onWorker() and commandDrag() let other work go on.
 */
#include "support/TestDesktop.h"

#include "platform/api/Paths.h"
#include "platform/api/Time.h"
#include "platform/integration/PlatformIntegration.h"
#include "support/TestPlatform.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

namespace testSupport {

using namespace platform;
using namespace platform::desktop;

TestDesktop::TestDesktop(const QByteArray& json, DesktopOptions options) : previousHome(paths::home()) {
    paths::setHome(home.path());
    clock = &VirtualTime::install();
    QString error;
    std::optional<Scenario> scenario = parseScenario(json, &error);
    // A refused scenario marks the test as failed but does not stop it, so an empty one takes its
    // place and the desktop's methods still have an object to work on.
    if (!scenario) {
        ADD_FAILURE() << "scenario refused: " << error.toStdString();
        scenario = Scenario{};
    }
    // Asking for stored state without a path counts as not asking.
    options.persistState = options.persistState && !options.statePath.isEmpty();
    // Unless a test brings its own functions, no other instances are reported and opening a link
    // does nothing.
    if (!options.otherInstances) options.otherInstances = [] { return std::vector<qint32>{}; };
    if (!options.externalOpener) options.externalOpener = [](const QUrl&) {};
    simulated = testPlatform().makeDesktop(*scenario, options);
}

std::unique_ptr<TestDesktop> TestDesktop::fromResource(const QString& fileName, DesktopOptions options) {
    return std::make_unique<TestDesktop>(resource(fileName), std::move(options));
}

QByteArray TestDesktop::resource(const QString& fileName) {
    QFile file(QStringLiteral(":/resources/scenarios/") + fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

TestDesktop::~TestDesktop() {
    // The desktop ends while the temporary home is still set, so a path it looks up on the way out
    // does not lead to the previous home.
    simulated.reset();
    paths::setHome(previousHome);
}

std::optional<StatusItemRecord> TestDesktop::item(const QString& owner, const QString& name) const {
    for (const auto& item : simulated->model().barItems()) {
        if (item.owner == owner && item.name == name) return item;
    }
    return std::nullopt;
}

std::vector<quint32> TestDesktop::row() const {
    std::vector<quint32> windows;
    for (const auto& item : simulated->model().barItems()) {
        if (item.onScreen) windows.push_back(item.window);
    }
    return windows;
}

void TestDesktop::onWorker(std::function<void()> work, double atMost) {
    std::atomic<bool> done = false;
    globalQueue::async([&done, work = std::move(work)] {
        work();
        done = true;
    });
    // Runs the clock in small steps instead of blocking, because the work may itself be waiting
    // for virtual time to pass. With `atMost` 1 it gives up after about 20 steps.
    for (double waited = 0; !done && waited < atMost; waited += 0.05) clock->runFor(0.05);
    EXPECT_TRUE(done) << "the work did not end in " << atMost << " s of virtual time";
}

QString TestDesktop::reportPath(const QString& name) const { return paths::reportPath(name); }

MouseEvent TestDesktop::addressed(EventType type, QPointF location, std::uint64_t flags, quint32 window,
                                  qint32 pid) {
    MouseEvent event;
    event.type = type;
    event.location = location;
    event.flags = flags;
    // The target is named by process and window number, with the window in all three window
    // fields, so it does not depend on what lies under `location`.
    event.setIntegerValueField(EventField::targetUnixProcessID, pid);
    event.setIntegerValueField(EventField::windowUnderMousePointer, window);
    event.setIntegerValueField(EventField::windowUnderMousePointerThatCanHandleThisEvent, window);
    event.setIntegerValueField(EventField::windowNumber, window);
    return event;
}

void TestDesktop::commandDrag(quint32 window, qint32 pid, double toX, double y, bool wait) {
    auto& events = SyntheticEvents::shared();
    // The press lies far off the screen and finds its item through the window fields alone; only
    // the release carries the real destination. Command is held for the press and not for the
    // release.
    events.post(EventTap::Session, addressed(EventType::LeftMouseDown, QPointF(-32000, -32000),
                                             ModifierFlag::Command, window, pid));
    // Without the wait, press and release are posted at the same virtual time.
    if (wait) clock->runFor(0.15);
    events.post(EventTap::Session, addressed(EventType::LeftMouseUp, QPointF(toX, y), 0, window, pid));
}

}  // namespace testSupport
