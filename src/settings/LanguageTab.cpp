/*
 * Builds the tab's three rows once in the constructor, without their texts, and leaves all wording
 * to draw, so a change of language needs only another draw. A choice in the picker goes straight
 * to the shared language manager; the signals of the manager and of the preferences are both
 * handed to redrawOn. The restart button leads to the static relaunch, which ends this process
 * only after another one has started. describeRows reads the widgets back, not the preferences, so
 * it reports what was last drawn.
 */
#include "settings/LanguageTab.h"

#include "base/Languages.h"
#include "base/Localization.h"
#include "base/Preferences.h"
#include "platform/api/Application.h"
#include "platform/api/Process.h"
#include "platform/api/SystemLog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MenuPicker.h"
#include "settings/FormRow.h"
#include "settings/PushButton.h"
#include "settings/SettingsCard.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
constexpr int kFormPadding = 20;
constexpr int kRowPadding = 6;
}  // namespace

LanguageTab::LanguageTab(const SettingsEnvironment& env, QWidget* parent)
    : SettingsPage(parent), environment(env) {
    setObjectName(QStringLiteral("languageTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kFormPadding, kFormPadding, kFormPadding, kFormPadding);
    auto* card = new SettingsCard(SettingsCard::Look::form, this);

    languages = new MenuPicker();
    languages->setObjectName(QStringLiteral("language"));
    // The callback neither stores the code nor touches the tab, and so needs no capture. The
    // picker's selection is set from the stored preference in draw.
    languages->onChoose = [](const QString& code) { LanguageManager::shared().apply(code, true); };
    pickerRow = new FormRow(languages);
    card->addRow(pickerRow);

    auto* noteRow = new QWidget();
    auto* noteLine = new QVBoxLayout(noteRow);
    noteLine->setContentsMargins(0, kRowPadding, 0, kRowPadding);
    note = new TextLabel(TextStyle::footnote, Foreground::secondary, true, noteRow);
    noteLine->addWidget(note);
    card->addRow(noteRow);

    auto* buttonRow = new QWidget();
    auto* buttonLine = new QHBoxLayout(buttonRow);
    buttonLine->setContentsMargins(0, kRowPadding, 0, kRowPadding);
    restart = new PushButton(PushButton::Size::regular, buttonRow);
    restart->setObjectName(QStringLiteral("restart"));
    buttonLine->addWidget(restart);
    buttonLine->addStretch(1);
    card->addRow(buttonRow);
    // relaunch is static, so the lambda captures nothing; passing this as the context ends the
    // connection together with the tab.
    connect(restart, &QAbstractButton::clicked, this, [] { relaunch(); });

    column->addWidget(card);
    column->addStretch(1);

    // Both sources are needed because draw reads both: the preferences for the selected code, the
    // language for every text.
    redrawOn(&environment.prefs, &Preferences::changed);
    redrawOn(&environment.lang, &LanguageManager::changed);
}

void LanguageTab::fillOptions() {
    // The system entry stands at index 0 and the divider at 1, so the languages start at 2: a
    // table of three languages gives five options.
    std::vector<MenuPicker::Option> options{{L(QStringLiteral("language.system")), QString()},
                                            {QString(), QString(), true}};
    // Every language under its own name, whatever the interface language.
    for (const AppLanguage& language : Languages::all()) options.push_back({language.autonym, language.code});
    languages->setOptions(std::move(options));
}

void LanguageTab::draw() {
    // The options are rebuilt at each draw because the title of the system entry is translated.
    // They go in before setSelection, so that the code is chosen from the current list.
    fillOptions();
    pickerRow->setLabel(L(QStringLiteral("language.pick")));
    languages->setSelection(environment.prefs.appLanguage());
    note->setShownText(L(QStringLiteral("language.note")));
    restart->setTitle(L(QStringLiteral("language.restart")));
}

void LanguageTab::relaunch() {
    // The new instance gets this process's identifier and finishes launching only once this one is
    // gone, so it does not mistake it for a second copy. This one ends only after the start succeeded.
    platform::systemLog(QStringLiteral("Brisel: restarting"));
    // Only the started outcome ends this process. The other two return with the program still
    // running and differ only in the line they log.
    switch (platform::process::launchNewInstance({})) {
        case platform::process::LaunchOutcome::started:
            platform::Application::shared().terminate();
            return;
        case platform::process::LaunchOutcome::skipped:
            platform::systemLog(QStringLiteral("Brisel: restart skipped: this run starts no new instance"));
            return;
        case platform::process::LaunchOutcome::failed:
            platform::systemLog(QStringLiteral("Brisel: restart failed: the new instance did not start"));
            return;
    }
}

QJsonArray LanguageTab::describeRows() const {
    QJsonArray options;
    // A divider is written as a dash and not left out, so positions in the array equal the
    // picker's own indexes: 0 the system entry, 1 the dash, 2 the first language.
    for (const MenuPicker::Option& option : languages->options())
        options.append(option.divider ? QStringLiteral("—") : option.title);
    // A negative index means that no option is selected. It is reported as null and never reaches
    // the cast to an unsigned index, where -1 would become a huge number.
    const int index = languages->currentIndex();
    QJsonArray rows;
    rows.append(
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("picker")},
                    {QStringLiteral("name"), languages->objectName()},
                    {QStringLiteral("text"), pickerRow->label()},
                    {QStringLiteral("selection"),
                     index < 0 ? QJsonValue(QJsonValue::Null)
                               : QJsonValue(languages->options()[static_cast<std::size_t>(index)].tag)},
                    {QStringLiteral("shown"), languages->currentTitle()},
                    {QStringLiteral("options"), options}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("note")},
                            {QStringLiteral("text"), note->text()}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("button")},
                            {QStringLiteral("name"), restart->objectName()},
                            {QStringLiteral("text"), restart->title()}});
    return rows;
}
