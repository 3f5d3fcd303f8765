/*
 * Translates requests to and from their wire form; the two functions must be changed together, or
 * instances stop understanding each other.
 */
#include "platform/services/InstanceRequest.h"

namespace platform::services {

QByteArray encodeInstanceRequest(InstanceRequest request) {
    switch (request) {
        case InstanceRequest::Activate:
            return QByteArrayLiteral("activate\n");
        case InstanceRequest::Reopen:
            return QByteArrayLiteral("reopen\n");
    }
    return {};
}

std::optional<InstanceRequest> decodeInstanceRequest(QByteArrayView bytes) {
    // Only one line feed is dropped, so "activate\n\n" becomes "activate\n" and matches nothing.
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes == QByteArrayView("activate")) return InstanceRequest::Activate;
    if (bytes == QByteArrayView("reopen")) return InstanceRequest::Reopen;
    return std::nullopt;
}

}  // namespace platform::services
