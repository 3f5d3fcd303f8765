/*
 * Passes a new switch to the base row as its trailing control, reads it back from there, and sends
 * the user's clicks to the writer given at construction.
 */
#include "settings/SwitchRow.h"

#include "platform/ui/Switch.h"
#include "settings/SymbolView.h"

SwitchRow::SwitchRow(Title title, int spacerMinimum, const QString& switchName,
                     std::function<void(bool)> write, QWidget* parent)
    : SettingsRow(title, spacerMinimum, new platform::ui::Switch(), parent) {
    toggle = static_cast<platform::ui::Switch*>(trailing());
    toggle->setObjectName(switchName);
    toggle->setControlSize(platform::ui::Switch::ControlSize::mini);
    // The signal is `clicked`, which `setChecked` does not emit, so a redraw through `setOn` does
    // not write the value back; `toggled` would call the writer then too.
    connect(toggle, &QAbstractButton::clicked, this, [write = std::move(write)](bool on) { write(on); });
}

void SwitchRow::setOn(bool on) {
    if (toggle->isChecked() != on) toggle->setChecked(on);
}

bool SwitchRow::isOn() const { return toggle->isChecked(); }

QJsonObject SwitchRow::describe() const {
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("toggle")},
                       {QStringLiteral("name"), toggle->objectName()},
                       {QStringLiteral("text"), title()},
                       {QStringLiteral("icon"), icon()->description()},
                       {QStringLiteral("on"), toggle->isChecked()}};
}
