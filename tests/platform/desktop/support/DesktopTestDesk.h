#pragma once
// A simulated desktop for unit tests: fresh virtual time, a scenario given as JSON (or a file of
// resources/scenarios), its services installed, positions kept in memory only, and helpers that post
// the command-drags the move engine posts.

#include "platform/api/SyntheticEvents.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/Desktop.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform::desktop::testing {

class TestDesk {
public:
    explicit TestDesk(const QByteArray& json, DesktopOptions options = {});
    static std::unique_ptr<TestDesk> fromResource(const QString& fileName, DesktopOptions options = {});
    ~TestDesk();

    VirtualTime& time() { return *time_; }
    Desktop& desktop() { return *desktop_; }
    DesktopModel& model() { return desktop_->model(); }

    // The bar item of an application by owner and window name (the first one).
    std::optional<StatusItemRecord> item(const QString& owner,
                                         const QString& name = QStringLiteral("Item-0")) const;
    // Posts a command-drag of `window` (owned by `pid`) released at `toX`, as the move engine does:
    // the mouse-down at the parking spot, 0.15 s, the mouse-up at (toX, y).
    void commandDrag(quint32 window, qint32 pid, double toX, double y = 12, bool wait = true);
    static MouseEvent addressed(EventType type, QPointF location, std::uint64_t flags, quint32 window,
                                qint32 pid);

private:
    TestDesk() = default;
    void make(const QByteArray& json, DesktopOptions options);
    VirtualTime* time_ = nullptr;
    std::unique_ptr<Desktop> desktop_;
};

// Removes the preferred positions and other keys a test may have left in the standard defaults.
void clearStandardDefaults();

}  // namespace platform::desktop::testing
