#include "panel/CapturePass.h"

#include "engines/CaptureEngine.h"
#include "engines/ItemCapture.h"
#include "engines/MoveEngine.h"
#include "panel/BriselBar.h"
#include "platform/api/Time.h"

#include <QSet>

namespace CaptureEngine {

// A staged window stands at the staging point this long before it is read, and the pass pauses this
// long after dragging it back, so the row has settled before the next window is looked at.
static constexpr double kStagedPause = 0.3;
static constexpr double kReturnPause = 0.24;

static bool canCapture(std::uint32_t windowNumber) { return ItemCapture::image(windowNumber).has_value(); }

std::vector<BarItem> captureAll(double stageX, double menuBarY, double thresholdX) {
    (void)thresholdX;
    const std::vector<Raw> records = scanAll();
    std::vector<BarItem> result;
    QSet<QString> seen;
    auto add = [&](std::optional<BarItem> item) {
        if (!item) return;
        if (seen.contains(item->key)) return;
        seen.insert(item->key);
        result.push_back(std::move(*item));
    };

    for (const Raw& record : records) {
        if (record.name == QLatin1String("Clock") || record.name == QLatin1String("BentoBox-0")) continue;
        if (canCapture(record.id) || record.name != QLatin1String("Item-0")) {
            add(BriselBar::makeItem(record.info()));
            continue;
        }
        MoveEngine::move(record.id, record.pid, stageX, menuBarY);
        platform::sleepFor(kStagedPause);
        if (auto staged = current(record.id)) add(BriselBar::makeItem(staged->info()));
        MoveEngine::move(record.id, record.pid, record.x, menuBarY);
        platform::sleepFor(kReturnPause);
    }
    return result;
}

}  // namespace CaptureEngine
