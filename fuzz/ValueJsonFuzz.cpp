// The JSON form of stored values: whatever reads comes back exactly after writing, in both layouts. With
// nulls left out, a text without nulls reads as it does without leaving them out, and what reads is a
// value like any other.

#include "platform/api/Value.h"
#include "FuzzInput.h"

namespace {

// NaN is the one value that is not equal to itself; its text is compared instead.
bool same(const platform::Value& a, const platform::Value& b) {
    return a == b || platform::toJson(a) == platform::toJson(b);
}

void requireRoundTrip(const platform::Value& value) {
    for (bool compact : {true, false}) {
        const std::optional<platform::Value> back = platform::fromJson(platform::toJson(value, compact));
        fuzz::require(back.has_value(), "a written value reads again");
        fuzz::require(same(*back, value), "a written value reads back unchanged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const std::optional<platform::Value> value = platform::fromJson(input);
    QStringList leftOut;
    const std::optional<platform::Value> withoutNulls = platform::fromJson(input, nullptr, &leftOut);
    if (value) {
        requireRoundTrip(*value);
        fuzz::require(withoutNulls && same(*withoutNulls, *value) && leftOut.isEmpty(),
                      "a text without nulls reads the same when nulls are left out");
    }
    if (withoutNulls) requireRoundTrip(*withoutNulls);
    return 0;
}
