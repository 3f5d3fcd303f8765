#pragma once
// A simulated desktop for the tests of the application core: fresh virtual time and desktop (see
// TestDesktop), an empty stored defaults domain, the registered preference defaults, a hide engine over
// this desktop's framework (the shared one would outlive the desktop), and helpers to find Brisel's
// own items and to click or hover at them.

#include "app/StatusBarController.h"
#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "panel/BriselBar.h"
#include "platform/api/Defaults.h"
#include "platform/api/DynamicRuntime.h"
#include "support/TestDesktop.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace testSupport {

class AppDesk {
public:
    explicit AppDesk(const QByteArray& scenario)
        : desk(scenario), engine(MenuBarHideEngine::make(platform::DynamicRuntime::shared())) {
        platform::Defaults& defaults = platform::Defaults::standard();
        for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
        Preferences::registerDefaults();
        BriselBar::shared().hide();
    }
    ~AppDesk() {
        controller.reset();
        BriselBar::shared().hide();
        BriselBar::shared().onClose = nullptr;
    }

    void makeController() { controller = StatusBarController::make(*engine); }

    platform::desktop::DesktopModel& model() { return desk.model(); }
    std::optional<platform::desktop::StatusItemRecord> own(const QString& autosaveName) const {
        for (const auto& item : desk.model().barItems()) {
            if (item.own && item.name == autosaveName) return item;
        }
        return std::nullopt;
    }
    // The chevron's centre in global coordinates.
    QPointF chevron() const {
        const auto item = own(QStringLiteral("Brisel.Main"));
        EXPECT_TRUE(item) << "no chevron";
        return item ? QPointF(item->x + item->width / 2, 12) : QPointF();
    }
    // The description of the symbol the chevron shows ("chevron.left", "chevron.right").
    QString chevronImage() {
        const auto item = own(QStringLiteral("Brisel.Main"));
        return item ? model().ownItemLook(item->window).image.text(QStringLiteral("description")) : QString();
    }
    void click(QPointF at, platform::MouseButton button = platform::MouseButton::Left,
               std::uint64_t flags = 0) {
        model().userClick(at, button, flags);
        desk.time().runUntilIdle();
    }
    void move(QPointF at) {
        model().userMove(at);
        desk.time().runUntilIdle();
    }
    void wait(double seconds) { desk.time().runFor(seconds); }
    static bool panelShown() { return BriselBar::shared().isVisible(); }

    TestDesktop desk;
    std::shared_ptr<MenuBarHideEngine> engine;
    std::shared_ptr<StatusBarController> controller;
};

// A small separator-mode desktop: a fixed clock, WiFi, and two applications' unnamed items.
inline const QByteArray kSeparatorDesktop = R"({
  "displays": [{ "width": 800, "height": 300 }],
  "applications": [
    { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
      "items": [ { "name": "Clock", "width": 80, "fixed": true, "systemItem": 2, "text": "09:00" },
                 { "name": "WiFi", "width": 30, "systemItem": 6, "symbol": "wifi" } ] },
    { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
      "items": [ { "width": 22, "symbol": "note", "title": "Notefox" } ] },
    { "name": "Passkeep", "bundleId": "com.example.passkeep", "policy": "accessory",
      "items": [ { "width": 22, "symbol": "key", "title": "Passkeep" } ] }
  ]
})";

// The same with the menu-bar framework, for engine mode; "Nameless" has no bundle identifier.
inline const QByteArray kEngineDesktop = R"({
  "displays": [{ "width": 800, "height": 300 }],
  "privateFramework": { "present": true },
  "applications": [
    { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
      "items": [ { "name": "Clock", "width": 80, "fixed": true, "systemItem": 2, "text": "09:00" } ] },
    { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
      "items": [ { "width": 22, "symbol": "note", "title": "Notefox" } ] },
    { "name": "Nameless", "policy": "accessory", "items": [ { "width": 22, "symbol": "bell" } ] }
  ]
})";

}  // namespace testSupport
