// The JSON form of stored values: whatever reads comes back exactly after writing, in both layouts.

#include "platform/api/Value.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<platform::Value> value = platform::fromJson(fuzz::bytes(data, size));
    if (!value) return 0;
    for (bool compact : {true, false}) {
        const std::optional<platform::Value> back = platform::fromJson(platform::toJson(*value, compact));
        fuzz::require(back.has_value(), "a written value reads again");
        // NaN is the one value that is not equal to itself; its text is compared instead.
        fuzz::require(*back == *value || platform::toJson(*back) == platform::toJson(*value),
                      "a written value reads back unchanged");
    }
    return 0;
}
