#pragma once
// One system figure shown as a tile: its tile key ("sys.cpu", "sys.ram", "sys.disk", "sys.batt",
// "sys.net"), localised label, value in percent (0 for the network tile) and accent colour.

#include <QColor>
#include <QString>

struct Stat {
    QString key;
    QString label;
    double value = 0;
    QColor accent;

    const QString& id() const { return key; }
};
