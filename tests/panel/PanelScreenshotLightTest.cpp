// The panel in each tile style on the light desktop, and in Japanese and Traditional Chinese, whose
// letters the fallback font draws, compared with reference pictures.

#include "base/Languages.h"

#include "support/PanelScreenshots.h"

INSTANTIATE_PANEL_SCREENSHOTS(false, "light")

namespace {
class EastAsianPanelScreenshot : public ::testing::TestWithParam<QString> {
protected:
    EastAsianPanelScreenshot() : desktop(testSupport::PanelDesktop::shared(false)) { desktop.reset(); }
    ~EastAsianPanelScreenshot() override { LanguageManager::shared().apply(QString(), false); }
    testSupport::PanelDesktop& desktop;
};
TEST_P(EastAsianPanelScreenshot, MatchesItsReference) {
    LanguageManager::shared().apply(GetParam(), false);
    BriselBar::shared().show(desktop.groups(9), desktop.anchor(), {}, {});
    desktop.settle(3.0);
    const auto differs = testSupport::compareWithReference(
        desktop.screenshot(), QStringLiteral("panel-dashboard-light-%1.png").arg(GetParam()));
    EXPECT_FALSE(differs) << differs.value_or(QString()).toStdString() << "\n"
                          << QJsonDocument(desktop.dump()).toJson().toStdString();
}
INSTANTIATE_TEST_SUITE_P(Languages, EastAsianPanelScreenshot,
                         ::testing::Values(QStringLiteral("ja"), QStringLiteral("zh-Hant")),
                         [](const auto& info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });
}  // namespace
