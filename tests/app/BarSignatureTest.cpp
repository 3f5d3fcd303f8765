// The summary of the menu bar's windows that tells the launch and quit watcher whether to look again.

#include "app/BarSignature.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the signature's text and the skip rule behind it on hand-made window records. This helper
// fills in just the owner and the name, the two fields on which the cases differ; the first test
// passes whole lists to `of`, the second single windows to `isSkipped`.
CaptureEngine::Raw window(const char* owner, const char* name = "Item-0") {
    CaptureEngine::Raw raw;
    raw.owner = QString::fromUtf8(owner);
    raw.name = QString::fromUtf8(name);
    return raw;
}

TEST(BarSignature, CountsEachOwnersWindowsSortedByOwner) {
    struct Case {
        const char* what;
        std::vector<CaptureEngine::Raw> windows;
        const char* signature;
    };
    // Alpha has three windows but counts two, as "Clock" is left out even under an owner other
    // than Control Center. Ä is U+00C4, above the ASCII letters, so Ärger comes after alpha.
    const Case cases[] = {
        {"empty bar", {}, ""},
        {"the clock is not counted",
         {window("Beta"), window("Alpha"), window("Alpha", "Clock"), window("Alpha", "Battery")},
         "Alpha:2,Beta:1"},
        {"nothing counted", {window("Brisel"), window("Control Center", "BentoBox-0")}, ""},
        {"case-sensitive, by code units",
         {window("alpha"), window("Beta"), window("Ärger"), window("Zeta")},
         "Beta:1,Zeta:1,alpha:1,Ärger:1"},
        {"ten windows", std::vector<CaptureEngine::Raw>(10, window("Many")), "Many:10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarSignature::of(c.windows), QString::fromUtf8(c.signature)) << c.what;
}

TEST(BarSignature, SkipsOwnWindowsAndThoseNoPassRecognises) {
    struct Case {
        const char* owner;
        const char* name;
        bool skipped;
    };
    // Near misses mark the limits: "BentoBox-0" is skipped but "BentoBox-1" is not, "Clock" but
    // not "clock", and the iStat name with a further part such as ".cpu" but not without one.
    const Case cases[] = {
        {"Brisel", "Item-0", true},
        {"Other", "Brisel.Main", true},
        {"Other", "BriselPanel", true},
        {"iStat", "com.bjango.istatmenus.cpu", true},
        {"iStat", "com.bjango.istatmenus", false},
        {"Control Center", "Clock", true},
        {"Control Center", "BentoBox-0", true},
        {"Control Center", "BentoBox-1", false},
        {"Control Center", "clock", false},
        {"Other", "Item-0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarSignature::isSkipped(window(c.owner, c.name)), c.skipped) << c.owner << " " << c.name;
    }
}

}  // namespace
