#pragma once
// Handing web addresses to the desktop's own opener (the user's browser). Only http and https go out;
// in a scripted run nothing leaves the process.

#include <QUrl>

namespace platform::services {

// Answers whether the address was handed over: false for any scheme but http and https, for an address
// without a host, and while opening outside the process is off.
bool openWithDesktopOpener(const QUrl& url);

// Scripted runs turn opening outside the process off. Thread-safe.
void setOpensOutsideProcess(bool opens);
bool opensOutsideProcess();

}  // namespace platform::services
