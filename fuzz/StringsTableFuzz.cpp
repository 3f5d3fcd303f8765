// The strings tables: any bytes parse without harm, and every key read answers its value.

#include "FuzzInput.h"
#include "platform/api/Bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::StringTable table = platform::StringTable::parse(fuzz::bytes(data, size));
    const QStringList keys = table.keys();
    fuzz::require(keys.size() == table.size(), "every entry has one key");
    for (const QString& key : keys) fuzz::require(table.value(key).has_value(), "a listed key has a value");
    return 0;
}
