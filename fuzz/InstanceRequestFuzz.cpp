// The requests on the single-instance socket: only the exact bytes of a request are one.

#include "platform/services/InstanceRequest.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const std::optional<platform::services::InstanceRequest> request =
        platform::services::decodeInstanceRequest(bytes);
    if (!request) return 0;
    const QByteArray encoded = platform::services::encodeInstanceRequest(*request);
    fuzz::require(bytes == encoded || bytes + '\n' == encoded, "a request is read only from its own bytes");
    fuzz::require(bytes.size() <= platform::services::kMaxInstanceRequestBytes, "a request fits the limit");
    return 0;
}
