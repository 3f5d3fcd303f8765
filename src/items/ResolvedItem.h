#pragma once
// What accessibility reports at a point of the menu bar: the element's text, and the bundle
// identifier, name and process of the application that owns it (pid 0 when none was given).

#include <QString>

#include <cstdint>
#include <optional>

struct ResolvedItem {
    std::optional<QString> title;
    std::optional<QString> bundleId;
    std::optional<QString> appName;
    std::int32_t pid = 0;
};
