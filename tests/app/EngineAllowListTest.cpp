// The applications that engine mode keeps visible while it restricts the menu bar.

#include "app/EngineAllowList.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QStringList kSpotlight = {QStringLiteral("com.apple.Spotlight"), QStringLiteral("com.apple.Siri")};
const QString kOwn = QStringLiteral("de.kalvun.Brisel");

struct Case {
    const char* name;
    QStringList scanned;
    std::set<QString> hidden;
    QString own;
    bool hideSpotlight;
    QStringList keep;
};

class EngineAllowListKeep : public ::testing::TestWithParam<Case> {};

TEST_P(EngineAllowListKeep, KeepsWhatTheUserDoesNotHide) {
    const Case& c = GetParam();
    EXPECT_EQ(EngineAllowList::keepVisible(c.scanned, c.hidden, c.own, c.hideSpotlight, kSpotlight), c.keep)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineAllowListKeep,
    ::testing::Values(
        Case{"scanned, then own, then Spotlight",
             {"com.a", "com.b"},
             {},
             kOwn,
             false,
             {"com.a", "com.b", kOwn, "com.apple.Spotlight", "com.apple.Siri"}},
        Case{"a hidden running application goes", {"com.a", "com.b"}, {"com.b"}, kOwn, true, {"com.a", kOwn}},
        Case{"hidden but not running changes nothing", {"com.a"}, {"com.z"}, kOwn, true, {"com.a", kOwn}},
        // The chevron must stay, whatever the hidden set says.
        Case{"own identifier even when hidden", {"com.a"}, {kOwn}, kOwn, true, {"com.a", kOwn}},
        Case{"no own identifier adds nothing", {"com.a"}, {}, QString(), true, {"com.a"}},
        // Spotlight stays unless hidden, also when none of it runs; a scanned one is not listed twice.
        Case{
            "Spotlight without a scan", {}, {}, kOwn, false, {kOwn, "com.apple.Spotlight", "com.apple.Siri"}},
        Case{"no duplicates",
             {"com.a", "com.a", "com.apple.Siri"},
             {},
             kOwn,
             false,
             {"com.a", "com.apple.Siri", kOwn, "com.apple.Spotlight"}},
        // Without accessibility the scan is empty: only the program itself stays.
        Case{"empty scan, Spotlight hidden", {}, {}, kOwn, true, {kOwn}}));

}  // namespace
