#pragma once
// The program's own windows on the simulated desktop: registered in the desktop's model, which keeps the
// key window and answers the appearance.

#include "platform/api/OwnWindows.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedOwnWindows : public OwnWindows {
public:
    explicit SimulatedOwnWindows(DesktopModel& model);

    quint32 add(const OwnWindowInfo& window) override;
    void update(quint32 number, const OwnWindowInfo& window) override;
    void remove(quint32 number) override;
    std::optional<quint32> keyWindow() const override;
    bool makeKey(quint32 number) override;
    void resignKey(quint32 number) override;
    bool isDarkAppearance() const override;
    QPoint toolkitOrigin() const override;

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
