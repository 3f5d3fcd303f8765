#pragma once
// One detected item of the separator page: its icon, its label on one line and the placement picker
// (bar, panel, off). The row stands for the item's key, not for a position in the list: whatever the
// list does meanwhile, a choice in this row stores the placement of this key.

#include "items/BarItem.h"
#include "settings/SettingsRow.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>

class ChoicePicker;
enum class ItemPlacement;

class DetectedItemRow : public SettingsRow {
    Q_OBJECT
public:
    DetectedItemRow(const QString& key, std::function<void(const QString& key, ItemPlacement)> choose,
                    QWidget* parent = nullptr);

    const QString& key() const { return itemKey; }
    ChoicePicker* picker() const { return placementPicker; }

    // Shows the item with the stored placement and the option titles in the current language.
    void showItem(const BarItem& item, ItemPlacement placement, const QStringList& optionTitles);

    // {"kind":"placement","name":…,"key":…,"text":…,"icon":…,"placement":…,"options":[…]}
    QJsonObject describe() const;

    // The object name of a key's picker: "placement." and the key, blanks as underscores.
    static QString pickerName(const QString& key);

private:
    QString itemKey;
    ChoicePicker* placementPicker;
    QStringList titles;
};
