#pragma once
// The login item as an XDG autostart entry: "brisel.desktop" in the autostart folder starts the program
// at login while it is an application entry that starts this program and is neither hidden nor switched
// off.

#include "platform/api/LoginItem.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::services {

class XdgLoginItem final : public LoginItemService {
public:
    // The entry in paths::configHome() + "/autostart" for this program's own path, both asked anew at
    // every call (the run's home may be set after the service is first used).
    XdgLoginItem() = default;
    // A fixed folder and program path (tests).
    XdgLoginItem(QString autostartFolder, QString programPath);

    // Not found when the program's own path is unknown; there is no approval step on Linux.
    LoginItemStatus status() const override;
    // Writes the entry atomically; the failure's description carries the system's error text.
    std::optional<QString> registerItem() override;
    // Removes the entry; an entry that is not there is no failure.
    std::optional<QString> unregisterItem() override;

    QString entryPath() const;
    static QByteArray entryContents(const QString& programPath);

private:
    QString folder() const;
    QString program() const;

    std::optional<QString> givenFolder;
    std::optional<QString> givenProgram;
};

}  // namespace platform::services
