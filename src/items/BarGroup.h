#pragma once
// One section of the overflow panel: a heading and its items.

#include "items/BarItem.h"

#include <QString>

#include <vector>

struct BarGroup {
    QString title;
    std::vector<BarItem> items;

    const QString& id() const { return title; }
};
