#include "engines/ItemCapture.h"

#include "base/PermissionManager.h"
#include "platform/api/WindowServer.h"

namespace ItemCapture {

using namespace platform;

std::optional<QImage> image(qint64 forWindow) {
    if (!PermissionManager::hasScreenRecording()) return std::nullopt;
    // Must precede the narrowing cast, which would turn 4294967297 into window 1.
    if (forWindow <= 0 || forWindow > 0xFFFFFFFFll) return std::nullopt;
    auto picture = WindowServer::shared().windowImage(
        WindowListOption::IncludingWindow, static_cast<std::uint32_t>(forWindow),
        WindowImageOption::BoundsIgnoreFraming | WindowImageOption::NominalResolution);
    if (!picture || picture->isNull() || picture->width() <= 1 || picture->height() <= 1) return std::nullopt;
    // At ratio 1, a picture 24 pixels wide measures 24 points.
    picture->setDevicePixelRatio(1.0);
    return picture;
}

}  // namespace ItemCapture
