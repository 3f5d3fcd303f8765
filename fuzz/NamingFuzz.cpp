// The naming rules of the panel's items: labels, keys and symbols from any window and accessibility
// texts, and the canonical text tests they stand on.

#include "FuzzInput.h"
#include "items/MenuBarItemInfo.h"
#include "items/ResolvedItem.h"
#include "panel/BriselBar.h"
#include "panel/CanonicalText.h"

// Splits the input into five texts and feeds them to the naming functions in different roles, so
// one text may serve as an owner, an application name and a search subject. The naming calls are
// run just to see that they return, while the canonical and lower-cased forms are checked against
// rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fifth part keeps the rest of the input, so text(4) may contain line breaks.
    const QList<QByteArray> parts = fuzz::lines(data, size, 5);
    const auto text = [&](int i) { return QString::fromUtf8(parts[i]); };
    MenuBarItemInfo info;
    info.owner = text(0);
    info.name = text(1);
    ResolvedItem resolved{text(2), text(3), text(4), 1};
    // Covers four cases: with and without a reading, each as Apple's item and as another's. The
    // label made in a case is passed on to stableKey and symbol.
    for (const std::optional<ResolvedItem>& reading :
         {std::optional<ResolvedItem>(resolved), std::optional<ResolvedItem>()}) {
        for (bool isApple : {true, false}) {
            const QString label = BriselBar::label(info, reading, isApple);
            (void)BriselBar::stableKey(info, reading, label);
            (void)BriselBar::symbol(label, reading);
        }
        (void)BriselBar::appNameLabel(reading);
    }
    (void)BriselBar::cleanAppName(text(0));
    (void)BriselBar::clean(text(1));
    (void)BriselBar::moduleLabel(text(1));
    (void)BriselBar::friendlyName(text(3));

    const QString canonical = CanonicalText::canonical(text(0));
    // Applying the form twice must change nothing more.
    fuzz::require(CanonicalText::canonical(canonical) == canonical, "the canonical form is stable");
    fuzz::require(CanonicalText::equals(text(0), canonical), "a text equals its canonical form");
    (void)CanonicalText::contains(text(0), text(1));
    (void)CanonicalText::hasPrefix(text(0), text(1));
    (void)CanonicalText::hasSuffix(text(0), text(1));
    const QString lower = CanonicalText::lowercased(text(1));
    fuzz::require(CanonicalText::lowercased(lower) == lower, "lower-casing is stable");
    (void)CanonicalText::trimmingSpaces(text(2));
    return 0;
}
