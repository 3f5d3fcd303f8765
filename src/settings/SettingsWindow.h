#pragma once
// The settings window: the program's one titled window ("Brisel"), a fixed size, kept when closed.
// A desktop script's `dump settings` asks it for its description: whether it shows, the program's
// activation policy, its frame and key status, and what its content says (the visible tab and each
// row's text and control state).

#include "platform/ui/TitledWindow.h"

#include <QJsonObject>

#include <functional>

class SettingsWindow : public platform::ui::TitledWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(const QSize& contentSize);

    void setDescription(std::function<QJsonObject()> describe);
    Q_INVOKABLE QJsonObject scriptDescription() const;

private:
    std::function<QJsonObject()> describe;
};
