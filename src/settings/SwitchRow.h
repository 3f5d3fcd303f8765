#pragma once
// A settings row whose trailing control is a mini switch without a title (the rows of the Menu bar
// tab's cards). The switch keeps no state of its own: each drawing sets it from the stored value, and only
// the user's change (a click, or a script setting it) reaches the row's writer.

#include "settings/SettingsRow.h"

#include <QJsonObject>

#include <functional>

namespace platform::ui {
class Switch;
}

class SwitchRow : public SettingsRow {
    Q_OBJECT
public:
    SwitchRow(Title title, int spacerMinimum, const QString& switchName, std::function<void(bool on)> write,
              QWidget* parent = nullptr);

    platform::ui::Switch* control() const { return toggle; }
    void setOn(bool on);
    bool isOn() const;

    // {"kind":"toggle","name":…,"text":…,"icon":…,"on":…}
    QJsonObject describe() const;

private:
    platform::ui::Switch* toggle;
};
