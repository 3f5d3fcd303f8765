/*
 * Sets up a desktop from a JSON scenario and feeds it mouse events. The public constructor and
 * fromResource() both go through make(), which starts virtual time before it creates the desktop
 * and installs the desktop's services last. commandDrag() then posts to the shared SyntheticEvents
 * and moves that same clock on, so it needs a scenario that was accepted.
 */
#include "DesktopTestDesk.h"

#include "platform/api/Defaults.h"

#include <QFile>

#include <gtest/gtest.h>

namespace platform::desktop::testing {

TestDesk::TestDesk(const QByteArray& json, DesktopOptions options) { make(json, std::move(options)); }

std::unique_ptr<TestDesk> TestDesk::fromResource(const QString& fileName, DesktopOptions options) {
    QFile file(QString::fromUtf8(qgetenv("BRISEL_SOURCE_DIR")) + QStringLiteral("/resources/scenarios/") +
               fileName);
    // A file that does not open is recorded as a failure but does not stop the test; make() then
    // gets empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    std::unique_ptr<TestDesk> desk(new TestDesk());
    desk->make(file.readAll(), std::move(options));
    return desk;
}

void TestDesk::make(const QByteArray& json, DesktopOptions options) {
    time_ = &VirtualTime::install();
    QString error;
    const auto scenario = parseScenario(json, &error);
    if (!scenario) {
        ADD_FAILURE() << "scenario refused: " << error.toStdString();
        // An empty desktop keeps desktop() and model() usable after the failure, but it is not
        // installed.
        desktop_ = Desktop::create(Scenario{}, {});
        return;
    }
    // Persistence needs both the flag and a path: true with an empty path becomes false.
    options.persistState = options.persistState && !options.statePath.isEmpty();
    if (!options.otherInstances) options.otherInstances = [] { return std::vector<qint32>{}; };
    if (!options.externalOpener) options.externalOpener = [](const QUrl&) {};
    desktop_ = Desktop::create(*scenario, options);
    desktop_->install();
}

TestDesk::~TestDesk() { desktop_.reset(); }

std::optional<StatusItemRecord> TestDesk::item(const QString& owner, const QString& name) const {
    for (const auto& item : desktop_->model().barItems()) {
        if (item.owner == owner && item.name == name) return item;
    }
    return std::nullopt;
}

MouseEvent TestDesk::addressed(EventType type, QPointF location, std::uint64_t flags, quint32 window,
                               qint32 pid) {
    MouseEvent event;
    event.type = type;
    event.location = location;
    event.flags = flags;
    event.setIntegerValueField(EventField::targetUnixProcessID, pid);
    event.setIntegerValueField(EventField::windowUnderMousePointer, window);
    event.setIntegerValueField(EventField::windowUnderMousePointerThatCanHandleThisEvent, window);
    event.setIntegerValueField(EventField::windowNumber, window);
    return event;
}

void TestDesk::commandDrag(quint32 window, qint32 pid, double toX, double y, bool wait) {
    auto& events = SyntheticEvents::shared();
    // The window and pid fields name the target, since the location is only the parking spot.
    // Command is set for the press alone; the release carries no flags.
    events.post(EventTap::Session, addressed(EventType::LeftMouseDown, QPointF(-32000, -32000),
                                             ModifierFlag::Command, window, pid));
    if (wait) time_->runFor(0.15);
    events.post(EventTap::Session, addressed(EventType::LeftMouseUp, QPointF(toX, y), 0, window, pid));
}

void clearStandardDefaults() {
    Defaults& defaults = Defaults::standard();
    for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
}

}  // namespace platform::desktop::testing
