/*
 * Passes an address to the desktop only after its form, its scheme and a process-wide switch allow
 * it. The switch starts on and is atomic, so threads can set and read it without a lock.
 */
#include "platform/services/UrlOpener.h"

#include <QDesktopServices>

#include <atomic>

namespace platform::services {

namespace {

std::atomic<bool> opensOutside{true};

}  // namespace

bool openWithDesktopOpener(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    if (!opensOutside.load()) return false;
    return QDesktopServices::openUrl(url);
}

void setOpensOutsideProcess(bool opens) { opensOutside.store(opens); }

bool opensOutsideProcess() { return opensOutside.load(); }

}  // namespace platform::services
