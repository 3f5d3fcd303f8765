#pragma once
// The requests the settings window sends to the status-item controller: a capture pass, arrange mode,
// and pinning or unpinning an item. The application core connects its controller once it exists (the
// settings library cannot reach the controller itself, which sits above it); until then there is no
// controller and every request is dropped. Main thread only.

#include <QString>

#include <functional>

enum class PinRequest {
    sent,          // the controller took the request: it moves the item now, or once the capture pass
                   // or the pin under way has ended
    refused,       // the controller moves nothing: it is in arrange mode, or hides in engine mode
    noController,  // there is no controller to ask
};

class StatusBarLink {
public:
    struct Handlers {
        std::function<void()> refreshDetected;
        std::function<void()> enterArrangeMode;
        // Answers whether the controller took the request (or is gone).
        std::function<PinRequest(const QString& key, bool pinned)> setItemPinned;
    };

    static StatusBarLink& shared();

    // Empty handlers disconnect.
    void connect(Handlers handlers);
    bool isConnected() const;

    void refreshDetected();
    void enterArrangeMode();
    PinRequest setItemPinned(const QString& key, bool pinned);

private:
    StatusBarLink() = default;
    Handlers handlers;
};
