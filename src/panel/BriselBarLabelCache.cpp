#include "panel/BriselBar.h"

#include "panel/CanonicalText.h"
#include "platform/api/Defaults.h"

using platform::Value;
using platform::ValueMap;

const QString BriselBar::labelCacheKey = QStringLiteral("brisel.labelCache");

// The stored cache; a value that is not a dictionary of texts reads as an empty cache.
static ValueMap readable(const std::optional<Value>& stored) {
    const ValueMap* map = stored ? stored->toDictionary() : nullptr;
    if (!map) return {};
    for (const auto& entry : *map) {
        if (!entry.second.isText()) return {};
    }
    return *map;
}

std::optional<QString> BriselBar::cachedLabel(const QString& key) {
    const ValueMap cache = readable(platform::Defaults::standard().object(labelCacheKey));
    auto it = cache.find(key);
    return it == cache.end() ? std::nullopt : it->second.toText();
}

void BriselBar::cacheLabel(const QString& key, const QString& label) {
    // Recognition runs on the main thread and on the global queue at once; the change is made inside
    // one atomic update so neither loses the other's entries. Most calls find the label stored already
    // and write nothing; labels that differ only in Unicode composition count as the same label.
    const auto isStored = [&](const std::optional<QString>& entry) {
        return entry && CanonicalText::equals(*entry, label);
    };
    if (isStored(cachedLabel(key))) return;
    platform::Defaults::standard().update(labelCacheKey,
                                          [&](const std::optional<Value>& stored) -> std::optional<Value> {
                                              ValueMap cache = readable(stored);
                                              auto it = cache.find(key);
                                              if (it != cache.end() && isStored(it->second.toText()))
                                                  return stored;
                                              cache[key] = Value(label);
                                              return Value(std::move(cache));
                                          });
}
