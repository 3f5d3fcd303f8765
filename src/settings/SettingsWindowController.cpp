#include "settings/SettingsWindowController.h"

#include "base/Languages.h"
#include "base/Preferences.h"
#include "platform/api/Application.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/OwnWindows.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace {

SettingsWindowController* made = nullptr;

// The window's content view: it holds the root view and hands it over to a new one, dropping the old
// at the next turn of the loop, since the change that asked for the rebuild may come from inside it.
class SettingsHost : public QWidget {
public:
    void setRoot(QWidget* view) {
        if (current) {
            current->hide();
            current->deleteLater();
        }
        current = view;
        view->setParent(this);
        view->move(0, 0);
        view->show();
    }

private:
    QPointer<QWidget> current;
};

}  // namespace

SettingsWindowController& SettingsWindowController::shared() {
    static SettingsWindowController instance;
    return instance;
}

void SettingsWindowController::closeWindowIfMade() {
    if (made && made->settingsWindow) made->settingsWindow->performClose();
}

SettingsWindowController::SettingsWindowController() {
    made = this;
    // The content asks for 480 points of tab view under 4 points of padding; the window's content area
    // grows to fit it.
    settingsWindow = std::make_unique<SettingsWindow>(QSize(
        SettingsView::tabViewSize.width(), SettingsView::tabViewSize.height() + SettingsView::topPadding));
    // The window must go before the application object does, which ends before this instance.
    qAddPostRoutine([] { SettingsWindowController::shared().settingsWindow.reset(); });
    // Only here: a window the user moved keeps its place between openings.
    settingsWindow->center();
    connect(settingsWindow.get(), &platform::ui::TitledWindow::closed, this,
            &SettingsWindowController::windowWillClose);
    auto* content = new SettingsHost();
    host = content;
    settingsWindow->setContentView(content);
    settingsWindow->setDescription([this] { return root ? root->describe() : QJsonObject(); });
    rebuildContent();

    QPointer<SettingsWindowController> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        NotificationName::briselPrefsChanged, [self](const platform::Notification&) {
            if (!self) return;
            if (LanguageManager::shared().isRTL() != self->builtRTL) self->rebuildContent();
        });
    if (platform::OwnWindows::isInstalled()) {
        connect(&platform::OwnWindows::shared(), &platform::OwnWindows::appearanceChanged, this,
                &SettingsWindowController::rebuildContent);
    }
}

SettingsWindowController::~SettingsWindowController() { made = nullptr; }

SettingsView* SettingsWindowController::rootView() const { return root.data(); }

void SettingsWindowController::rebuildContent() {
    builtRTL = LanguageManager::shared().isRTL();
    ++builds;
    auto* view = new SettingsView(SettingsEnvironment::standard(state));
    view->setLayoutDirection(builtRTL ? Qt::RightToLeft : Qt::LeftToRight);
    const QPalette palette = settingsLook::palette(platform::ui::currentAppearance());
    view->setPalette(palette);
    root = view;
    if (!settingsWindow || !host) return;
    settingsWindow->setPalette(palette);
    // The window's own parts (the title bar drawn without a window manager) read the same way.
    settingsWindow->setLayoutDirection(view->layoutDirection());
    static_cast<SettingsHost*>(host.data())->setRoot(view);
}

void SettingsWindowController::show(SettingsTab tab) {
    state.setTab(tab);
    platform::Application& application = platform::Application::shared();
    application.setActivationPolicy(platform::ActivationPolicy::Regular);
    application.activate(true);
    if (!settingsWindow) return;
    // Key and in front, also while another application is active. No control takes the keyboard focus
    // (and shows its ring) until the user tabs to it.
    settingsWindow->makeKeyAndOrderFront();
    if (root) root->setFocus(Qt::OtherFocusReason);
}

void SettingsWindowController::windowWillClose() {
    platform::Application::shared().setActivationPolicy(platform::ActivationPolicy::Accessory);
}
