#pragma once
// One simulated desktop for a whole panel test program: the default desktop with a second display, in
// the light or the dark appearance, fixed host figures, and a loopback forecast service, so that the
// shared sampler and weather service (made once per process) always see the same desktop. Also what the
// panel's tests look at: the bar's items as panel groups, an anchor under the menu bar, the panel's dump
// and a screenshot of the desktop.

#include "items/BarGroup.h"

#include <QImage>
#include <QJsonObject>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace testSupport {

class TestDesktop;
class LoopbackHttpServer;

class PanelDesktop {
public:
    // The first call makes the desktop with that appearance; later calls answer the same one.
    static PanelDesktop& shared(bool dark = false);

    TestDesktop& desktop() { return *test; }
    // Hides the panel and forgets the panel's preferences and stored tile order.
    void reset();
    // Lets virtual time pass (figures and weather arrive, animations end).
    void settle(double seconds = 3.0);

    // The bar's items of other applications as the panel's groups, at most `count` of them.
    std::vector<BarGroup> groups(size_t count = 100) const;
    // A chevron-sized rectangle under which the panel hangs, in screen coordinates, on the main display
    // (its right edge at `right`) or on the second display.
    QRectF anchor(double right = 1100) const;
    QRectF anchorOnSecondDisplay(double right) const;

    QJsonObject dump() const;
    QImage screenshot() const;

private:
    explicit PanelDesktop(bool dark);
    std::unique_ptr<LoopbackHttpServer> weather;
    std::unique_ptr<TestDesktop> test;
};

// Compares a picture with the reference of that name in tests/panel/reference (writing it instead with
// BRISEL_UPDATE_REFERENCES=1): answers what differs, or nothing. A few levels per channel and a few
// scattered pixels may differ (anti-aliasing).
std::optional<QString> compareWithReference(const QImage& picture, const QString& name);

}  // namespace testSupport
