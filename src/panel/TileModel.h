#pragma once
// The user's order of the panel's tiles, kept under "brisel.tileOrder" as one list of item keys for
// every section. Main thread only. `changed()` is emitted after every change of the order, when `rev`
// has gone up by one.

#include "items/BarItem.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class TileModel : public QObject {
    Q_OBJECT
public:
    static TileModel& shared();

    // Reads the stored order once; later outside changes of it are not seen. The program uses
    // `shared()`; tests make their own.
    TileModel();

    qint64 rev() const { return revision; }

    // The items of one section in tile order: placed keys first, in stored order, the others after them
    // in the order given.
    std::vector<BarItem> ordered(const std::vector<BarItem>& items) const;
    // Puts `dragged` in front of `before` among the keys of one section (`within`) and stores the order.
    void move(const QString& dragged, const QString& before, const QStringList& within);

Q_SIGNALS:
    void changed();

private:
    qint64 revision = 0;
    QStringList order;
};
