#pragma once
// One recognised menu-bar item of another application: its window, captured picture, symbol for an
// Apple item, label, Apple flag and stable item key. Lists tell items apart by the window number.

#include "items/MenuBarItemInfo.h"

#include <QImage>
#include <QString>

#include <optional>

struct BarItem {
    MenuBarItemInfo info;
    std::optional<QImage> image;
    std::optional<QString> symbolName;
    QString label;
    bool isApple = false;
    QString key;

    qint64 id() const { return info.id; }
};
