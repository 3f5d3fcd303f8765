// The About tab: the version with its fallback, the icon with its fallback, and its texts in the
// interface language (the name is not one of them).

#include "settings/AboutTab.h"

#include "base/Localization.h"
#include "platform/api/Bundle.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsState.h"

#include <QLabel>

#include "settings/SettingsDesktop.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutTab, TheVersionIsTheBundlesShortVersionElseOnePointZero) {
    EXPECT_EQ(AboutTab::version(QStringLiteral("2.4.1")), QStringLiteral("2.4.1"));
    EXPECT_EQ(AboutTab::version(std::nullopt), QStringLiteral("1.0.0"));
    // An absent bundle version would make the right side an empty string, which the 1.0.0 fallback
    // does not equal, so this also needs the test's bundle to carry a version.
    EXPECT_EQ(AboutTab::version(), platform::Bundle::main()->shortVersionString().value_or(QString()));
}

TEST(AboutTab, WithoutAnIconResourceTheApplicationsIconShows) {
    SettingsDesktop::shared().reset();
    // With an icon resource in the bundle, the comparison below would no longer exercise the
    // fallback, so the test stops here.
    ASSERT_FALSE(
        platform::Bundle::main()->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("icns")));
    const QImage icon = AboutTab::appIcon();
    // Two null images compare equal, so the next check alone would pass with no icon at all.
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon, platform::Bundle::main()->icon());
}

TEST(AboutTab, ItsTextsFollowTheLanguageButTheNameDoesNot) {
    SettingsDesktop& desk = SettingsDesktop::shared();
    desk.reset();
    SettingsState state;
    const auto about = desk.showTab<AboutTab>(state);
    const AboutTab& tab = *about;
    // Reads the rows afresh at each call, so one lambda serves before and after the switch. A row
    // without a text yields an empty string, as row 0, the 96 by 96 one, does.
    const auto texts = [&tab] {
        QStringList out;
        for (const QJsonValue& row : tab.describeRows())
            out << row.toObject().value(QStringLiteral("text")).toString();
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{"", "Brisel", "Keeps your menu bar tidy.", "Version 1.0.0", "",
                                    "Free and open source."}));
    LanguageManager::shared().apply(QStringLiteral("de"));
    desk.settle();
    const QStringList german = texts();
    EXPECT_EQ(german[1], QStringLiteral("Brisel"));
    EXPECT_EQ(german[2], QStringLiteral("Hält deine Menüleiste aufgeräumt."));
    EXPECT_EQ(german[3], L(QStringLiteral("about.version"), {QStringLiteral("1.0.0")}));
    EXPECT_EQ(german[5], L(QStringLiteral("about.opensource")));
    EXPECT_EQ(tab.describeRows().at(0).toObject().value(QStringLiteral("size")).toArray(),
              (QJsonArray{96, 96}));
}

TEST(AboutTab, TheCaptionEndsSixteenPointsAboveTheBottomAndTheBlockSitsMidway) {
    SettingsDesktop& desk = SettingsDesktop::shared();
    desk.reset();
    SettingsState state;
    const auto about = desk.showTab<AboutTab>(state);
    QLabel* caption = nullptr;
    for (QLabel* label : about->findChildren<QLabel*>()) {
        if (label->text() == L(QStringLiteral("about.opensource"))) caption = label;
    }
    const QWidget* icon = nullptr;
    const QWidget* divider = nullptr;
    for (const QWidget* child : about->findChildren<QWidget*>()) {
        // Icon and divider are recognised by size alone; changing either size in the tab leaves
        // its pointer null and stops the test at the assertion.
        if (child->size() == QSize(96, 96)) icon = child;
        if (child->size() == QSize(160, 1)) divider = child;
    }
    ASSERT_TRUE(caption && icon && divider);
    const auto check = [&] {
        // QRect::bottom() is the last row inside, hence the + 1: at height 330 it must be 313, as
        // 313 + 1 = 330 - 16.
        EXPECT_EQ(caption->geometry().bottom() + 1, about->height() - 16);
        const int above = icon->geometry().top();
        // The fixed 16 points above the caption are taken off, leaving the lower spacer alone. An
        // odd remainder such as 41 may split into 20 and 21, hence the tolerance of 1 below.
        const int below = caption->geometry().top() - (divider->geometry().bottom() + 1) - 16;
        EXPECT_GE(above, 18);
        EXPECT_GE(below, 18);
        EXPECT_NEAR(above, below, 1) << "the spacers share what is left over";
        EXPECT_NEAR(icon->geometry().center().x(), about->width() / 2, 1);
    };
    check();
    about->resize(536, 330);  // less room: the spacers shrink alike
    desk.settle();
    check();
}

}  // namespace
