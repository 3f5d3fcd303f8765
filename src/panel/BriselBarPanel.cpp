#include "panel/BriselBar.h"

#include "stats/SystemStats.h"

// The panel's presentation. The window and its views are not made yet: the panel only records whether it
// is shown, so that its callers can be built and tested against it.

BriselBar& BriselBar::shared() {
    static BriselBar instance;
    return instance;
}

void BriselBar::show(std::vector<BarGroup>, const QRectF&, std::function<void(const BarItem&)>,
                     std::function<void(const Stat&)>) {
    visible = true;
}

void BriselBar::hide() {
    SystemStats::shared().stop();
    visible = false;
}

bool BriselBar::isVisible() const { return visible; }
