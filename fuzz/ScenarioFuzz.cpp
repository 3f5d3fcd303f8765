// Desktop scenarios: any bytes are read or refused with a message, never harmed.

#include "platform/desktop/Scenario.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const std::optional<platform::desktop::Scenario> scenario =
        platform::desktop::parseScenario(fuzz::bytes(data, size), &error);
    fuzz::require(scenario.has_value() != !error.isEmpty(), "a refusal and only a refusal has a message");
    return 0;
}
