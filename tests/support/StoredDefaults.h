#pragma once
// Tests that share the standard defaults domain start from a clean one.

#include "platform/api/Defaults.h"

namespace testSupport {

// Removes every stored value of the standard domain (registered defaults stay).
inline void clearStoredDefaults() {
    platform::Defaults& defaults = platform::Defaults::standard();
    for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
}

}  // namespace testSupport
