#pragma once
// The window server: the list of windows as dictionaries, pictures of single windows, and the
// screen-recording permission. Thread-safe.

#include "platform/api/ServiceSlot.h"
#include "platform/api/Value.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

namespace WindowListOption {
constexpr std::uint32_t All = 0;
constexpr std::uint32_t OnScreenOnly = 1;
constexpr std::uint32_t IncludingWindow = 8;
constexpr std::uint32_t ExcludeDesktopElements = 16;
}  // namespace WindowListOption

namespace WindowImageOption {
constexpr std::uint32_t BoundsIgnoreFraming = 1;
constexpr std::uint32_t NominalResolution = 16;
}  // namespace WindowImageOption

// The keys of a window dictionary.
namespace WindowKey {
inline const QString layer = QStringLiteral("kCGWindowLayer");
inline const QString number = QStringLiteral("kCGWindowNumber");
inline const QString ownerPID = QStringLiteral("kCGWindowOwnerPID");
inline const QString ownerName = QStringLiteral("kCGWindowOwnerName");
inline const QString name = QStringLiteral("kCGWindowName");
inline const QString bounds = QStringLiteral("kCGWindowBounds");
inline const QString isOnscreen = QStringLiteral("kCGWindowIsOnscreen");
}  // namespace WindowKey

class WindowServer {
public:
    static WindowServer& shared() { return ServiceSlot<WindowServer>::get(); }
    virtual ~WindowServer() = default;

    // An array of dictionaries, front to back; absent when the server gives no list.
    virtual std::optional<Value> windowList(std::uint32_t options,
                                            std::uint32_t relativeToWindow = 0) const = 0;
    // A picture of one window (list option `IncludingWindow`) covering its own bounds; its size in pixels
    // equals its size in points. Absent without screen recording, for a window that is gone or not on
    // display, or one that gives no picture.
    virtual std::optional<QImage> windowImage(std::uint32_t listOption, std::uint32_t windowNumber,
                                              std::uint32_t imageOptions) const = 0;

    // Screen recording: the check never prompts; the request prompts when access is missing.
    virtual bool preflightScreenCaptureAccess() const = 0;
    virtual bool requestScreenCaptureAccess() = 0;
};

}  // namespace platform
