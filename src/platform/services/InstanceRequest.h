#pragma once
// The requests one instance of the program sends another through the single-instance registry, and
// their form on the wire: one line, "activate" or "reopen", which the receiver answers with "taken" once
// it has taken it.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace platform::services {

enum class InstanceRequest {
    Activate,  // the instance becomes the active application
    Reopen,    // the program was opened again: the delegate is asked to handle a reopen
};

QByteArray encodeInstanceRequest(InstanceRequest request);
// Answers the request only for the exact bytes of one ("activate" or "reopen", optionally followed by
// one line feed); anything else is no request.
std::optional<InstanceRequest> decodeInstanceRequest(QByteArrayView bytes);

// No request on the wire is longer; a peer that sends more is cut off.
inline constexpr qsizetype kMaxInstanceRequestBytes = 16;

// What the receiving instance answers once it has taken a request; it answers nothing otherwise.
inline constexpr QByteArrayView kInstanceRequestTaken = "taken\n";

}  // namespace platform::services
