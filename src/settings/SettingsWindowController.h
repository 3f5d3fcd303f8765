#pragma once
// The settings window's one controller, made on first use and kept until the process ends. It makes
// the window once (hidden, centred on the screen), shows it on a tab on demand, and switches the
// program to the regular activation policy while the window is open and back to the accessory policy
// when it closes. The window's content is built once and again only when the interface language's
// writing direction changes; every other change redraws the views that are there. Main thread only.

#include "settings/SettingsState.h"
#include "settings/SettingsTab.h"

#include <QObject>
#include <QPointer>

#include <memory>

class SettingsView;
class SettingsWindow;

class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    static SettingsWindowController& shared();
    // Closes the window as its close button does, when the controller has been made; nothing otherwise.
    static void closeWindowIfMade();

    // Selects the tab, switches to the regular activation policy, activates the program and brings the
    // window to the front as the key window. Never rebuilds the content.
    void show(SettingsTab tab = SettingsTab::general);

    SettingsWindow* window() const { return settingsWindow.get(); }
    SettingsView* rootView() const;
    SettingsTab currentTab() const { return state.tab(); }
    // How many times the content has been built.
    int contentBuilds() const { return builds; }

    ~SettingsWindowController() override;

private:
    SettingsWindowController();
    void windowWillClose();
    void rebuildContent();

    SettingsState state;
    // The writing direction the current content was built with.
    bool builtRTL = false;
    std::unique_ptr<SettingsWindow> settingsWindow;
    QPointer<QWidget> host;
    QPointer<SettingsView> root;
    int builds = 0;
};
