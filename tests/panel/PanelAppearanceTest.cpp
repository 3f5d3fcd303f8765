// The panel while the desktop's appearance switches: the shown content is made anew, so that its tiles
// take the new appearance's colours at once, and the window is drawn again.

#include "panel/BriselBar.h"
#include "panel/BriselBarView.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/ui/Colors.h"
#include "support/PanelDesktop.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

TEST(PanelAppearance, ASwitchWhileThePanelShowsGivesItsTilesTheNewAppearancesColours) {
    using platform::ui::Appearance;
    using platform::ui::SystemColor;
    PanelDesktop& desktop = PanelDesktop::shared();
    desktop.reset();
    BriselBar& bar = BriselBar::shared();
    bar.show(desktop.groups(4), desktop.anchor(), nullptr, nullptr);
    desktop.settle();
    // The first tile is the processor's figure, in orange.
    const auto firstAccent = [&bar] { return bar.content()->tiles().front()->accent(); };
    ASSERT_EQ(firstAccent(), platform::ui::systemColor(SystemColor::orange, Appearance::light));
    const int rebuilds = bar.content()->rebuilds();

    desktop.desktop().model().setDark(true);
    desktop.settle(0.1);
    EXPECT_EQ(firstAccent(), platform::ui::systemColor(SystemColor::orange, Appearance::dark));
    EXPECT_EQ(bar.content()->rebuilds(), rebuilds + 1);

    desktop.desktop().model().setDark(false);
    desktop.settle(0.1);
    EXPECT_EQ(firstAccent(), platform::ui::systemColor(SystemColor::orange, Appearance::light));
    bar.hide();
    desktop.reset();
}

}  // namespace
