#pragma once
// Whether the pointer is over one tile; `changed()` follows every change of `on`. Main thread only.

#include <QObject>

class TileHover : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool on() const { return hovered; }
    void setOn(bool value) {
        if (value == hovered) return;
        hovered = value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    bool hovered = false;
};
