#pragma once
// Accessibility of the simulated desktop: elements of status items, their applications' extras menu bars
// and application elements, Brisel's own windows; waiting for applications that do not answer.

#include "platform/api/Accessibility.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedAccessibility : public Accessibility {
public:
    explicit SimulatedAccessibility(DesktopModel& model) : model(model) {}

    bool isProcessTrusted(bool prompt) override;
    AXElementRef systemWide() override;
    AXElementRef application(qint32 pid) override;
    AXError elementAtPosition(const AXElementRef& element, float x, float y, AXElementRef& out) override;
    AXError copyAttributeValue(const AXElementRef& element, const QString& attribute,
                               std::optional<AXValue>& out) override;
    AXError copyActionNames(const AXElementRef& element, std::optional<AXValue>& out) override;
    AXError performAction(const AXElementRef& element, const QString& action) override;
    AXError getPid(const AXElementRef& element, qint32& out) override;
    AXError setMessagingTimeout(const AXElementRef& element, float seconds) override;

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
