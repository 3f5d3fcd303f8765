#pragma once
// The session's runtime folder for a start without one: when XDG_RUNTIME_DIR holds no absolute path,
// the folder that Qt would fall back to ("runtime-USER" in the temporary folder) is made private to the
// user and exported as XDG_RUNTIME_DIR, so that Qt and the program agree on it and neither warns about
// the missing variable on every start. Call once, before the application object is made.

namespace platform::services {

// Answers whether XDG_RUNTIME_DIR names a usable folder afterwards; a folder that cannot be made private
// (another user owns it) leaves the variable unset, and Qt reports that itself.
bool exportRuntimeFolder();

}  // namespace platform::services
