#pragma once
// A folder only the current user can enter (mode 0700), for files that other users must not reach.

#include <QString>

#include <optional>

namespace platform::services {

// Makes `path` such a folder, creating it (and its parents) when missing and taking group and other
// permissions away from an existing one. A symbolic link, a file, or a folder another user owns is
// refused. Answers the reason on failure, nothing on success.
std::optional<QString> preparePrivateFolder(const QString& path);

}  // namespace platform::services
