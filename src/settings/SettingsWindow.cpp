/*
 * Provides the settings window and a description of it for scripts. The window knows only its own
 * facts; what it contains is described by a function passed to setDescription, called afresh for
 * each description while the window is visible.
 */
#include "settings/SettingsWindow.h"

#include "platform/api/Application.h"
#include "platform/ui/WindowRegistration.h"

#include <QJsonArray>

SettingsWindow::SettingsWindow(const QSize& contentSize)
    : TitledWindow(QStringLiteral("settings"), QStringLiteral("Brisel"), contentSize,
                   platform::OwnWindowKind::settings) {}

void SettingsWindow::setDescription(std::function<QJsonObject()> describer) {
    describe = std::move(describer);
}

QJsonObject SettingsWindow::scriptDescription() const {
    // The program is a regular application only while the window is open.
    const bool regular =
        platform::Application::shared().activationPolicy() == platform::ActivationPolicy::Regular;
    // Any policy other than Regular is reported as "accessory".
    QJsonObject out{{QStringLiteral("visible"), isVisible()},
                    {QStringLiteral("activationPolicy"),
                     regular ? QStringLiteral("regular") : QStringLiteral("accessory")}};
    // A hidden window reports just these two keys, and the describer is not called.
    if (!isVisible()) return out;
    const QRectF frame = platform::ui::geometry::toolkitToGlobal(geometry());
    out[QStringLiteral("title")] = windowTitle();
    out[QStringLiteral("frame")] = QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()};
    out[QStringLiteral("key")] = isKeyWindow();
    if (describe) {
        const QJsonObject more = describe();
        // Merged at the top level, so a key the describer shares with the window, such as "title",
        // replaces the window's value.
        for (auto it = more.begin(); it != more.end(); ++it) out[it.key()] = it.value();
    }
    return out;
}
