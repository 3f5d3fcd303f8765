#pragma once
// What a scripted run changes in the real services: HTTP reaches loopback hosts only, no address is
// handed to the desktop's opener, and a restart starts no process (the launch answers false).

namespace platform::services {

void setScriptedRun(bool scripted);

}  // namespace platform::services
