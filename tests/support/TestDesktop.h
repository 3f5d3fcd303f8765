#pragma once
// A simulated desktop for one test: a fresh virtual time, a home of its own (so reports and state land
// in a temporary folder), the scenario given as JSON or as a file of resources/scenarios with every
// desktop service installed through the platform integration, positions kept in memory unless the
// options name a file, no other instances and nothing opened outside. Helpers find items, post the move
// engine's command-drags and run work on the global queue to its end.

#include "platform/api/SyntheticEvents.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/Desktop.h"
#include "support/StoredDefaults.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testSupport {

class TestDesktop {
public:
    explicit TestDesktop(const QByteArray& json, platform::desktop::DesktopOptions options = {});
    static std::unique_ptr<TestDesktop> fromResource(const QString& fileName,
                                                     platform::desktop::DesktopOptions options = {});
    // The text of a file of resources/scenarios.
    static QByteArray resource(const QString& fileName);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    platform::VirtualTime& time() { return *clock; }
    platform::desktop::Desktop& desktop() { return *simulated; }
    platform::desktop::DesktopModel& model() { return simulated->model(); }
    const platform::desktop::DesktopModel& model() const { return simulated->model(); }

    // The bar item of an application by owner and window name.
    std::optional<platform::desktop::StatusItemRecord> item(
        const QString& owner, const QString& name = QStringLiteral("Item-0")) const;
    // The windows of the items in the row, left to right.
    std::vector<quint32> row() const;
    // Runs `work` on a worker of the global queue and lets virtual time go on until it has ended.
    void onWorker(std::function<void()> work, double atMost = 60);
    QString reportPath(const QString& name) const;
    QString homePath() const { return home.path(); }

    // Posts a command-drag of `window` (owned by `pid`) released at `toX`, as the move engine does:
    // the mouse-down at the parking spot, 0.15 s, the mouse-up at (toX, y).
    void commandDrag(quint32 window, qint32 pid, double toX, double y = 12, bool wait = true);
    static platform::MouseEvent addressed(platform::EventType type, QPointF location, std::uint64_t flags,
                                          quint32 window, qint32 pid);

private:
    QTemporaryDir home;
    QString previousHome;
    platform::VirtualTime* clock = nullptr;
    std::unique_ptr<platform::desktop::Desktop> simulated;
};

}  // namespace testSupport
