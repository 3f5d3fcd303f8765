#pragma once
// The panel's pictures in the four tile styles on a fixed desktop: the default desktop's items, the
// fixed figures and the loopback weather, the panel under an anchor at x 1100. One test program per
// appearance, since a desktop's appearance is fixed when it is made.

#include "base/Preferences.h"
#include "panel/BriselBar.h"
#include "support/PanelDesktop.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#define INSTANTIATE_PANEL_SCREENSHOTS(DARK, NAME)                                                        \
    namespace {                                                                                          \
    class PanelScreenshot : public ::testing::TestWithParam<TileStyle> {                                 \
    protected:                                                                                           \
        PanelScreenshot() : desktop(testSupport::PanelDesktop::shared(DARK)) { desktop.reset(); }        \
        testSupport::PanelDesktop& desktop;                                                              \
    };                                                                                                   \
    TEST_P(PanelScreenshot, MatchesItsReference) {                                                       \
        Preferences::shared().setTileStyle(GetParam());                                                  \
        BriselBar::shared().show(desktop.groups(9), desktop.anchor(), {}, {});                           \
        desktop.settle(3.0);                                                                             \
        const QImage picture = desktop.screenshot();                                                     \
        const auto differs = testSupport::compareWithReference(                                          \
            picture, QStringLiteral("panel-%1-%2.png").arg(toString(GetParam()), QStringLiteral(NAME))); \
        EXPECT_FALSE(differs) << differs.value_or(QString()).toStdString() << "\n"                       \
                              << QJsonDocument(desktop.dump()).toJson().toStdString();                   \
    }                                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Styles, PanelScreenshot, ::testing::ValuesIn(allTileStyles),                \
                             [](const auto& info) { return toString(info.param).toStdString(); });       \
    }
