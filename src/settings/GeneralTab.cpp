/*
 * Builds a form of switches and one stepper, each bound to a preference. The constructor adds the
 * rows group by group and records them in `entries` in the same order, which `describeRows` later
 * follows. Data runs two ways: a user's change goes through a row's write function into
 * Preferences, and a change of preferences or language leads to `draw`, which reads everything
 * again and sets the controls without writing. The order of rows matters, because `draw` expects
 * the start-at-login switch to be the first toggle.
 */
#include "settings/GeneralTab.h"

#include "base/Languages.h"
#include "base/LaunchAtLogin.h"
#include "base/Localization.h"
#include "base/Preferences.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Switch.h"
#include "settings/FormRow.h"
#include "settings/SettingsCard.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;

namespace {
constexpr int kFormPadding = 20;
constexpr int kGroupSpacing = 12;
}  // namespace

GeneralTab::GeneralTab(const SettingsEnvironment& env, QWidget* parent)
    : SettingsPage(parent), environment(env) {
    setObjectName(QStringLiteral("generalTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kFormPadding, kFormPadding, kFormPadding, kFormPadding);
    column->setSpacing(kGroupSpacing);

    // The read and write functions below capture this reference and run long after the
    // constructor, so the Preferences object must outlive the page.
    Preferences& prefs = environment.prefs;
    // The mode is asked once; a page already built keeps its set of rows if the mode changes.
    const bool usesEngine = environment.usesEngine();

    // This toggle has to stay the first one added: `draw` puts the login note on
    // `toggles.front()`.
    SettingsCard* group = addGroup();
    // The switch shows the login item's real state; writing it stores the preference, whose setter
    // registers or unregisters the item.
    addToggle(
        group, PrefKey::launchAtLogin, QStringLiteral("general.launchAtLogin"),
        [] { return LaunchAtLogin::isEnabled(); }, [&prefs](bool on) { prefs.setLaunchAtLogin(on); });
    if (!usesEngine) {
        addToggle(
            group, PrefKey::enableAlwaysHidden, QStringLiteral("general.enableAlwaysHidden"),
            [&prefs] { return prefs.enableAlwaysHidden(); },
            [&prefs](bool on) { prefs.setEnableAlwaysHidden(on); });
    }
    // A divider has no widget; it marks in `entries` where one card ends and the next begins, so
    // it goes in just before `addGroup`.
    entries.push_back({Entry::Kind::divider});
    group = addGroup();
    addToggle(
        group, PrefKey::autoRehide, QStringLiteral("general.autoRehide"),
        [&prefs] { return prefs.autoRehide(); }, [&prefs](bool on) { prefs.setAutoRehide(on); });
    addInterval(group);
    addToggle(
        group, PrefKey::revealOnHover, QStringLiteral("general.revealOnHover"),
        [&prefs] { return prefs.revealOnHover(); }, [&prefs](bool on) { prefs.setRevealOnHover(on); });
    if (!usesEngine) {
        entries.push_back({Entry::Kind::divider});
        group = addGroup();
        addToggle(
            group, PrefKey::showSystemTiles, QStringLiteral("general.showSystemTiles"),
            [&prefs] { return prefs.showSystemTiles(); },
            [&prefs](bool on) { prefs.setShowSystemTiles(on); });
        addToggle(
            group, PrefKey::showWeather, QStringLiteral("general.showWeather"),
            [&prefs] { return prefs.showWeather(); }, [&prefs](bool on) { prefs.setShowWeather(on); });
    }
    // Takes the spare height, so the cards stay together at the top.
    column->addStretch(1);

    redrawOn(&environment.prefs, &Preferences::changed);
    redrawOn(&environment.lang, &LanguageManager::changed);
}

// Appends to the page's own layout, so the constructor must have installed its column before the
// first call. The cast relies on that column being a QVBoxLayout.
SettingsCard* GeneralTab::addGroup() {
    auto* card = new SettingsCard(SettingsCard::Look::form, this);
    static_cast<QVBoxLayout*>(layout())->addWidget(card);
    return card;
}

void GeneralTab::addToggle(SettingsCard* card, const QString& name, const QString& textKey,
                           std::function<bool()> read, std::function<void(bool)> write) {
    auto* control = new Switch();
    control->setObjectName(name);
    auto* row = new FormRow(control);
    card->addRow(row);
    // Only a user's change writes (a click, or a script setting the switch); a redraw sets the switch
    // without writing anything back.
    connect(control, &QAbstractButton::clicked, this, [write](bool on) { write(on); });
    // The size before the push is the index the new toggle is about to get: the third toggle is
    // stored under 2. Swapping these two lines would make each entry point one too far. An index
    // also stays valid when the vector grows and moves its elements, which a pointer would not.
    entries.push_back({Entry::Kind::toggle, toggles.size()});
    // `write` is moved away here, so the connection above has to take its copy first.
    toggles.push_back(Toggle{textKey, row, control, std::move(read), std::move(write)});
}

// The number and the stepper share one container, which serves as the row's control, so disabling
// the row reaches both.
void GeneralTab::addInterval(SettingsCard* card) {
    auto* trailing = new QWidget();
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    intervalValue = new TextLabel(TextStyle::body, Foreground::primary, false, trailing);
    intervalValue->setObjectName(QStringLiteral("rehideIntervalLabel"));
    stepper = new Stepper(trailing);
    stepper->setObjectName(PrefKey::rehideInterval);
    stepper->setRange(minimumInterval, maximumInterval);
    stepper->setStep(1);
    line->addWidget(intervalValue);
    line->addWidget(stepper);
    intervalRow = new FormRow(trailing);
    card->addRow(intervalRow);
    // Every press writes at once; a redraw sets the stepper with its signals blocked.
    connect(stepper, &Stepper::valueChanged, this,
            [this](int value) { environment.prefs.setRehideInterval(value); });
    entries.push_back({Entry::Kind::interval});
}

// Brings every row in line with the stored values and the current language. It can run any number
// of times, since it changes widgets and writes no preference.
void GeneralTab::draw() {
    for (Toggle& toggle : toggles) {
        toggle.row->setLabel(L(toggle.textKey));
        const bool on = toggle.read();
        if (toggle.control->isChecked() != on) toggle.control->setChecked(on);
    }
    const bool stored = environment.prefs.launchAtLogin();
    // The note appears when wish and fact differ: with the preference on and the item not
    // registered, the switch shows off and the note is shown. Once they agree, the empty text
    // hides it.
    toggles.front().row->setNote(
        stored == LaunchAtLogin::isEnabled() ? QString() : L(QStringLiteral("general.launchAtLoginNote")));

    const qint64 interval = environment.prefs.rehideInterval();
    intervalRow->setLabel(L(QStringLiteral("general.rehideAfter")));
    intervalValue->setShownText(L(QStringLiteral("general.seconds"), {interval}));
    {
        // A stored interval outside the stepper's range (written elsewhere) is shown as it is and not
        // written back: the stepper only stands at the nearest end of its range.
        const QSignalBlocker quiet(stepper);
        // A stored 300 leaves the label at 300 and puts the stepper at 120; a stored 0 puts it at
        // 1. Clamping happens in 64 bits, before the cast, so a huge value cannot wrap round in an
        // int.
        stepper->setValue(static_cast<int>(std::clamp<qint64>(interval, minimumInterval, maximumInterval)));
    }
    // Without automatic re-hiding the interval has no use; the row is disabled but still shows its
    // value.
    intervalRow->setEnabled(environment.prefs.autoRehide());
}

// Walks `entries` rather than the widgets, so dividers appear in their places. States are read
// from the controls and therefore reflect the last `draw` or a user's change since.
QJsonArray GeneralTab::describeRows() const {
    QJsonArray rows;
    for (const Entry& entry : entries) {
        QJsonObject row;
        switch (entry.kind) {
            case Entry::Kind::divider:
                row[QStringLiteral("kind")] = QStringLiteral("divider");
                break;
            case Entry::Kind::toggle: {
                const Toggle& toggle = toggles[entry.toggle];
                row[QStringLiteral("kind")] = QStringLiteral("toggle");
                row[QStringLiteral("name")] = toggle.control->objectName();
                row[QStringLiteral("text")] = toggle.row->label();
                row[QStringLiteral("on")] = toggle.control->isChecked();
                row[QStringLiteral("enabled")] = toggle.control->isEnabled();
                // The key is left out when there is no note, instead of holding an empty text.
                if (!toggle.row->note().isEmpty()) row[QStringLiteral("note")] = toggle.row->note();
                break;
            }
            case Entry::Kind::interval:
                row[QStringLiteral("kind")] = QStringLiteral("interval");
                row[QStringLiteral("name")] = stepper->objectName();
                row[QStringLiteral("text")] = intervalRow->label();
                row[QStringLiteral("label")] = intervalValue->text();
                // This is the stepper's clamped position; for a stored interval out of range it
                // differs from the number in `label`.
                row[QStringLiteral("value")] = stepper->value();
                row[QStringLiteral("minimum")] = stepper->minimum();
                row[QStringLiteral("maximum")] = stepper->maximum();
                row[QStringLiteral("enabled")] = intervalRow->isEnabled();
                break;
        }
        rows.append(row);
    }
    return rows;
}
