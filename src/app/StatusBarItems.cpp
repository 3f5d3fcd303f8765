// The controller's own status items: making and configuring them, the seeded positions, the chevron's
// image and the lengths that hide and reveal the zones.

#include "app/StatusBarController.h"
#include "app/StatusBarLayout.h"

#include "base/Preferences.h"
#include "platform/api/Bundle.h"
#include "platform/api/Defaults.h"
#include "platform/api/Event.h"
#include "platform/ui/Symbols.h"

namespace {

// Each name is used twice: as the item's autosave name and, behind the position prefix, as the key
// its position is seeded under. The two must stay identical, or the seeded position no longer
// belongs to the item.
const QString kMainName = QStringLiteral("Brisel.Main");
const QString kHiddenSeparatorName = QStringLiteral("Brisel.HiddenSeparator");
const QString kAlwaysSeparatorName = QStringLiteral("Brisel.AlwaysHiddenSeparator");
const QString kSeededMarker = QStringLiteral("seededPositionsV1");
const QString kPositionKeyPrefix = QStringLiteral("NSStatusItem Preferred Position ");

const QString kChevronRight = QStringLiteral("chevron.right");
const QString kChevronLeft = QStringLiteral("chevron.left");
const QString kArrangeArrows = QStringLiteral("arrow.left.and.right");

// Left and right mouse-up send the buttons' action.
constexpr std::uint64_t kActionMask = platform::eventMask(platform::EventType::LeftMouseUp) |
                                      platform::eventMask(platform::EventType::RightMouseUp);

// The status items' symbols are drawn at 13 points, semibold.
constexpr double kSymbolPointSize = 13;

}  // namespace

// Positions are seeded before an item takes its autosave name, so that they are already stored
// when the name ties the item to them.
void StatusBarController::buildItems() {
    seedDefaultPositionsIfNeeded();
    mainItem = bar.statusItem(normalLength);
    mainItem->setAutosaveName(kMainName);
    configureToggleButton(mainItem->button());
    // In engine mode `hiddenSep` stays null, and the layout, shrink and collapse methods below
    // take that as their sign to do nothing.
    if (usesEngine) return;
    hiddenSep = bar.statusItem(sepLength);
    hiddenSep->setAutosaveName(kHiddenSeparatorName);
    configureSeparatorButton(hiddenSep->button(), false);
    if (Preferences::shared().enableAlwaysHidden()) addAlwaysSeparator();
}

void StatusBarController::seedDefaultPositionsIfNeeded() {
    platform::Defaults& defaults = platform::Defaults::standard();
    // Written once: positions the user changed later are never reset.
    if (defaults.boolForKey(kSeededMarker)) return;
    // The steps of 32 are wider than the chevron's 24 points and a separator's 10, so the three
    // seeded values keep a distinct order.
    defaults.set(kPositionKeyPrefix + kMainName, 0);
    defaults.set(kPositionKeyPrefix + kHiddenSeparatorName, 32);
    // Seeded even while the always-hidden zone is switched off: the marker stops later runs from
    // seeding, and the separator may be added at any preference change.
    defaults.set(kPositionKeyPrefix + kAlwaysSeparatorName, 64);
    defaults.set(kSeededMarker, true);
}

void StatusBarController::configureToggleButton(platform::StatusBarButton* button) {
    if (!button) return;
    if (const auto image = symbol(expanded ? kChevronRight : kChevronLeft)) {
        button->setImage(*image);
        button->setImageIsTemplate(true);
    } else {
        // Later updates replace only the image, with an empty one when the symbol can't be drawn,
        // and leave this letter as the title.
        button->setTitle(platform::Bundle::main()->name().left(1).toUpper());
    }
    button->setAction(weakly(&StatusBarController::mainClicked));
    // `mainClicked` tells the buttons apart by the current event; without right mouse-up in the
    // mask, only a Control-click would open the menu.
    button->setSendActionOn(kActionMask);
    button->setToolTip(QStringLiteral("Brisel"));
}

void StatusBarController::configureSeparatorButton(platform::StatusBarButton* button, bool dim) {
    if (!button) return;
    button->setImage(QImage());
    button->setAppearsDisabled(dim);
    button->setAction(weakly(&StatusBarController::mainClicked));
    button->setSendActionOn(kActionMask);
}

// Safe to call repeatedly, as `prefsChanged` does on every change while the zone is enabled. The
// new item starts at its shown length; the caller's next `applyLayout` gives it the length its
// zone calls for.
void StatusBarController::addAlwaysSeparator() {
    if (alwaysSep) return;
    alwaysSep = bar.statusItem(sepLength);
    alwaysSep->setAutosaveName(kAlwaysSeparatorName);
    configureSeparatorButton(alwaysSep->button(), true);
}

void StatusBarController::removeAlwaysSeparator() {
    if (!alwaysSep) return;
    bar.removeStatusItem(alwaysSep);
    alwaysSep.reset();
}

std::optional<QImage> StatusBarController::symbol(const QString& name) {
    std::optional<QImage> image =
        platform::ui::symbolImage(name, kSymbolPointSize, platform::ui::FontWeight::semibold);
    // The name is also the image's accessibility description.
    if (image) image->setText(QStringLiteral("description"), name);
    return image;
}

void StatusBarController::updateChevron() {
    platform::StatusBarButton* button = mainItem ? mainItem->button() : nullptr;
    if (!button) return;
    const bool open = usesEngine ? engineShowsItems() : expanded;
    button->setImage(symbol(open ? kChevronRight : kChevronLeft).value_or(QImage()));
    button->setImageIsTemplate(true);
}

// Turns the zone flags into lengths, so callers set the flags first. With only `expanded` set, the
// hidden separator gets 10 and the always-hidden one 10000; with no flag set, both get 10000.
void StatusBarController::applyLayout() {
    if (!hiddenSep) return;
    const StatusBarLayout::Lengths lengths =
        StatusBarLayout::lengths({expanded, revealingAlways, arranging, ownItemsShrunk});
    hiddenSep->setLength(lengths.hiddenSeparator);
    if (alwaysSep) alwaysSep->setLength(lengths.alwaysSeparator);
    if (platform::StatusBarButton* button = mainItem->button())
        button->setImage(symbol(expanded ? kChevronRight : kChevronLeft).value_or(QImage()));
    if (platform::StatusBarButton* button = hiddenSep->button()) {
        const auto arrows = arranging ? symbol(kArrangeArrows) : std::nullopt;
        // The empty image also clears the arrows once arrange mode has ended.
        button->setImage(arrows.value_or(QImage()));
        if (arrows) button->setImageIsTemplate(true);
    }
    if (alwaysSep) {
        if (platform::StatusBarButton* button = alwaysSep->button()) button->setImage(QImage());
    }
    // Whatever road collapsed the zones, a re-hide still pending would later cut short a reveal that
    // has nothing to do with it.
    if (!expanded) stopRehideTimer();
}

void StatusBarController::shrinkOwnItems() {
    if (!hiddenSep) return;
    ownItemsShrunk = true;
    hiddenSep->setLength(1);
    if (alwaysSep) alwaysSep->setLength(1);
}

// The flag must fall first, or the layout would choose 1 point again. Lengths follow the current
// flags, not those before the shrink: a zone collapsed meanwhile goes to 10000, not back to 10.
void StatusBarController::restoreOwnItems() {
    ownItemsShrunk = false;
    applyLayout();
}

// Also the re-hide timer's action; when the zone is already collapsed it leaves the layout
// untouched.
void StatusBarController::ensureCollapsed() {
    if (!hiddenSep || !expanded) return;
    expanded = false;
    revealingAlways = false;
    applyLayout();
}

// Unlike `ensureCollapsed`, applies the layout even if the zone is already collapsed, and marks
// the panel as closed without hiding it.
void StatusBarController::collapseToResting() {
    if (!hiddenSep) return;
    expanded = false;
    revealingAlways = false;
    applyLayout();
    tileOpen = false;
}
