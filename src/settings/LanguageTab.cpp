#include "settings/LanguageTab.h"

#include "base/Languages.h"
#include "base/Localization.h"
#include "base/Preferences.h"
#include "platform/api/Application.h"
#include "platform/api/Process.h"
#include "platform/api/SystemLog.h"
#include "platform/ui/Fonts.h"
#include "settings/FormRow.h"
#include "settings/PushButton.h"
#include "settings/SettingsCard.h"
#include "settings/TextLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
constexpr int kFormPadding = 20;
constexpr int kSystemIndex = 0;
// The system's option and the divider come before the table's languages.
constexpr int kFirstLanguageIndex = 2;
constexpr int kRowPadding = 6;
}  // namespace

LanguageTab::LanguageTab(const SettingsEnvironment& env, QWidget* parent)
    : SettingsPage(parent), environment(env) {
    setObjectName(QStringLiteral("languageTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kFormPadding, kFormPadding, kFormPadding, kFormPadding);
    auto* card = new SettingsCard(SettingsCard::Look::form, this);

    languages = new QComboBox();
    languages->setObjectName(QStringLiteral("language"));
    languages->setFont(textStyle(TextStyle::body).font());
    languages->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    languages->setMaxVisibleItems(30);
    pickerRow = new FormRow(languages);
    card->addRow(pickerRow);
    connect(languages, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index == 1) return;
        LanguageManager::shared().apply(languages->itemData(index).toString(), true);
    });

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
    connect(restart, &QAbstractButton::clicked, this, [] { relaunch(); });

    column->addWidget(card);
    column->addStretch(1);

    redrawOn(&environment.prefs, &Preferences::changed);
    redrawOn(&environment.lang, &LanguageManager::changed);
}

void LanguageTab::fillOptions() {
    const QString system = L(QStringLiteral("language.system"));
    if (languages->count() > 0) {
        if (languages->itemText(kSystemIndex) != system) languages->setItemText(kSystemIndex, system);
        return;
    }
    languages->addItem(system, QString());
    languages->insertSeparator(1);
    // Every language under its own name, whatever the interface language.
    for (const AppLanguage& language : Languages::all()) languages->addItem(language.autonym, language.code);
}

void LanguageTab::draw() {
    const QSignalBlocker quiet(languages);
    fillOptions();
    pickerRow->setLabel(L(QStringLiteral("language.pick")));
    const QString stored = environment.prefs.appLanguage();
    int chosen = -1;
    if (stored.isEmpty()) {
        chosen = kSystemIndex;
    } else {
        for (int i = kFirstLanguageIndex; i < languages->count(); ++i) {
            if (languages->itemData(i).toString() == stored) chosen = i;
        }
    }
    languages->setCurrentIndex(chosen);
    note->setShownText(L(QStringLiteral("language.note")));
    restart->setTitle(L(QStringLiteral("language.restart")));
}

void LanguageTab::relaunch() {
    // The new instance gets this process's identifier and finishes launching only once this one is
    // gone, so it does not mistake it for a second copy. This one ends only after the start succeeded.
    platform::systemLog(QStringLiteral("Brisel: restarting"));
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
    for (int i = 0; i < languages->count(); ++i) {
        options.append(i == 1 ? QStringLiteral("—") : languages->itemText(i));
    }
    const int index = languages->currentIndex();
    QJsonArray rows;
    rows.append(QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("picker")},
        {QStringLiteral("name"), languages->objectName()},
        {QStringLiteral("text"), pickerRow->label()},
        {QStringLiteral("selection"),
         index < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(languages->itemData(index).toString())},
        {QStringLiteral("shown"), languages->currentText()},
        {QStringLiteral("options"), options}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("note")},
                            {QStringLiteral("text"), note->text()}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("button")},
                            {QStringLiteral("name"), restart->objectName()},
                            {QStringLiteral("text"), restart->title()}});
    return rows;
}
