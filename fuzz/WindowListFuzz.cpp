// The readers of the window server's list: the input, read as a stored value, is the list the window
// server answers. The scans keep their order, and the move engine's self-test reports on it, without harm
// from any field of any kind or size.

#include "FuzzInput.h"
#include "engines/CaptureEngine.h"
#include "engines/MenuBarScanner.h"
#include "engines/MoveEngine.h"
#include "engines/WindowListFields.h"
#include "platform/api/Accessibility.h"
#include "platform/api/Paths.h"
#include "platform/api/SyntheticEvents.h"
#include "platform/api/WindowServer.h"
#include "platform/core/VirtualTime.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace platform;

// Plays the window server for the scans. Both list arguments are ignored, so every caller within
// one run gets the same `list`, and an empty optional stands for a server that gives no answer.
// Screen capture is refused and no image is ever returned.
class ListedWindows final : public WindowServer {
public:
    std::optional<Value> windowList(std::uint32_t, std::uint32_t) const override { return list; }
    std::optional<QImage> windowImage(std::uint32_t, std::uint32_t, std::uint32_t) const override {
        return std::nullopt;
    }
    bool preflightScreenCaptureAccess() const override { return false; }
    bool requestScreenCaptureAccess() override { return false; }
    std::optional<Value> list;
};

// Sources and events are created successfully, so code that builds them goes on past creation, but
// `post` drops them. The pointer reads as (0, 0) even after a warp.
class SilentEvents final : public SyntheticEvents {
public:
    std::optional<EventSource> createSource(EventSourceState state) override { return EventSource{state}; }
    std::optional<MouseEvent> createMouseEvent(const std::optional<EventSource>&, EventType type,
                                               QPointF location, MouseButton button) override {
        return MouseEvent{type, location, button, 0, {}};
    }
    void post(EventTap, const MouseEvent&) override {}
    QPointF pointerLocation() const override { return {}; }
    void warpPointer(QPointF) override {}
};

// Calls that return an error code answer `APIDisabled` and leave their output arguments untouched.
class Untrusted final : public Accessibility {
public:
    bool isProcessTrusted(bool) override { return false; }
    AXElementRef systemWide() override { return nullptr; }
    AXElementRef application(qint32) override { return nullptr; }
    AXError elementAtPosition(const AXElementRef&, float, float, AXElementRef&) override {
        return AXError::APIDisabled;
    }
    AXError copyAttributeValue(const AXElementRef&, const QString&, std::optional<AXValue>&) override {
        return AXError::APIDisabled;
    }
    AXError copyActionNames(const AXElementRef&, std::optional<AXValue>&) override {
        return AXError::APIDisabled;
    }
    AXError performAction(const AXElementRef&, const QString&) override { return AXError::APIDisabled; }
    AXError getPid(const AXElementRef&, qint32&) override { return AXError::APIDisabled; }
    AXError setMessagingTimeout(const AXElementRef&, float) override { return AXError::APIDisabled; }
};

// The slots are given plain pointers to the members here, so this object has to outlive every use
// of the services.
struct Services {
    // Members are initialized before this body runs, so the temporary folder exists and virtual
    // time is installed before the home path and the slots are set.
    Services() {
        paths::setHome(home.path());
        ServiceSlot<WindowServer>::install(&windows);
        ServiceSlot<SyntheticEvents>::install(&events);
        ServiceSlot<Accessibility>::install(&accessibility);
    }
    QTemporaryDir home;
    ListedWindows windows;
    SilentEvents events;
    Untrusted accessibility;
    VirtualTime& time = VirtualTime::install();
};

// Made once and never destroyed: libFuzzer ends the process with exit(), and Qt's application object
// and the time source may not be torn down by static destructors in an arbitrary order.
Services* services = nullptr;

// Compares each neighbouring pair in reverse, so only a strict drop fails: 10, 10, 30 passes,
// while 10, 30, 20 fails at index 2. Empty and single-item lists pass.
template <class Items, class X>
bool ascending(const Items& items, X x) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (WindowListFields::lessX(x(items[i]), x(items[i - 1]))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    services = new Services;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Replaces the previous run's list before anything scans. Input that does not parse leaves the
    // optional empty, and the scans still run on that.
    services->windows.list = fromJson(fuzz::bytes(data, size));
    const std::vector<MenuBarItemInfo> candidates = MenuBarScanner::scan();
    fuzz::require(ascending(candidates, [](const MenuBarItemInfo& info) { return info.x; }),
                  "candidates by x");
    const std::vector<CaptureEngine::Raw> all = CaptureEngine::scanAll();
    fuzz::require(ascending(all, [](const CaptureEngine::Raw& raw) { return raw.x; }), "windows by x");
    // The list has not changed since the scan, so looking up each id again must succeed; only
    // presence is checked, not equal fields.
    for (const CaptureEngine::Raw& raw : all)
        fuzz::require(CaptureEngine::current(raw.id).has_value(), "found again");
    globalQueue::async([] { MoveEngine::runSelfTest(); });
    // Advances virtual time by two seconds for the queued self-test. Its result is not examined.
    services->time.runFor(2.0);
    return 0;
}
