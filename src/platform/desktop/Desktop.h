#pragma once
// The simulated desktop: a model made from a scenario, and the platform services that serve it. The
// platform integration makes it and provides its services (PlatformIntegration.cpp lists them); the
// entry point or a test keeps it for as long as it runs. Destroying it takes its services out of their
// slots again.

#include "platform/api/ServiceSlot.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/Scenario.h"

#include <QImage>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::desktop {

struct DesktopOptions {
    // A run for a person: http/https addresses that the program opens also go to the external opener.
    bool forPerson = false;
    // Where http/https addresses go in a run for a person; empty: nowhere.
    std::function<void(const QUrl&)> externalOpener;
    // Other running instances of the program; empty: none.
    std::function<std::vector<qint32>()> otherInstances;
    std::function<bool(qint32)> activateInstance;
    // Where other applications' item positions persist between runs; empty: "desktop-state.json" in the
    // run's home (or in configHome()/brisel without one). `persistState` false keeps them in memory.
    QString statePath;
    bool persistState = true;
    // Draws a symbol by name (the view kit's symbols); empty: the desktop's own fallback glyphs.
    std::function<QImage(const QString& name, double pointSize, const QColor& color)> symbolRenderer;
};

class Desktop {
public:
    // The model of `scenario`, following the application object's activation and policy. It has no
    // services until they are provided. Needs an installed time source.
    static std::unique_ptr<Desktop> create(const Scenario& scenario, const DesktopOptions& options = {});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Makes an `Implementation` over the model (with `arguments` after it), puts it into the slot of
    // `Interface` and keeps it for the desktop's life. A desktop made later takes the slot over; the
    // slot is emptied when the desktop that fills it is destroyed. Main thread.
    template <class Interface, class Implementation, class... Arguments>
    Implementation& provide(Arguments&&... arguments) {
        auto service = std::make_unique<Implementation>(*desktopModel, std::forward<Arguments>(arguments)...);
        Implementation& provided = *service;
        services.push_back(std::make_unique<Provided<Interface>>(std::move(service)));
        return provided;
    }

    DesktopModel& model() { return *desktopModel; }
    const DesktopModel& model() const { return *desktopModel; }
    const Scenario& scenario() const { return desktopModel->scenario(); }
    const DesktopOptions& options() const { return desktopOptions; }
    // The event log (opened URLs and applications, prompts, activations, menus, drags).
    std::vector<LogEntry> log() const { return desktopModel->log(); }

private:
    Desktop() = default;

    struct ProvidedService {
        virtual ~ProvidedService() = default;
    };
    template <class Interface>
    struct Provided final : ProvidedService {
        explicit Provided(std::unique_ptr<Interface> service) : service(std::move(service)) {
            ServiceSlot<Interface>::install(this->service.get());
        }
        ~Provided() override { ServiceSlot<Interface>::uninstall(service.get()); }
        std::unique_ptr<Interface> service;
    };

    DesktopOptions desktopOptions;
    std::unique_ptr<DesktopModel> desktopModel;
    // Destroyed before the model, most recently provided first.
    std::vector<std::unique_ptr<ProvidedService>> services;
    std::vector<QMetaObject::Connection> connections;
};

}  // namespace platform::desktop
