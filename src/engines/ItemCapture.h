#pragma once
// The picture of one menu-bar item window from the window server, its size in points equal to its
// size in pixels. No state; nothing is cached.

#include <QImage>

#include <optional>

namespace ItemCapture {

// Absent without Screen Recording permission, for a window number outside 1 … 2^32 − 1, and when the
// window gives no picture of at least 2 × 2 pixels.
std::optional<QImage> image(qint64 forWindow);

}  // namespace ItemCapture
