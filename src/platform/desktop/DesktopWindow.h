#pragma once
// The desktop's window for a person: one frameless window the size of the scenario's main display at the
// top left of the primary screen, so that its coordinates are the desktop's. It shows the background and
// the menu bar with every status item; clicks, hovering and keys go to the desktop's model; a drag with
// Alt held is a command-drag; Ctrl-click is the control-click; a right click on the background opens
// the desktop's own menu, which switches the appearance. Brisel's windows are real windows on top of
// it. The open menus (Brisel's own, other applications' and the desktop's) are drawn as the desktop's
// pictures show them on a layer in front of every window (DesktopMenuLayer.h), with the highlighted row
// and Brisel's submenus opening beside their row. While Brisel tracks a menu, a press on one of
// Brisel's windows only closes the menu, and every key goes to the menu.

#include "platform/desktop/DesktopModel.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace platform::desktop {

class DesktopMenuLayer;

class DesktopWindow : public QWidget {
    Q_OBJECT
public:
    explicit DesktopWindow(DesktopModel& model, QWidget* parent = nullptr);
    ~DesktopWindow() override;

    // Shows the window at the top left of the primary screen.
    void showOnPrimaryScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class DesktopMenuLayer;

    // A submenu of Brisel's open menu, shown beside its row.
    struct Submenu {
        int parentRow = -1;
        OpenMenuInfo info;
    };

    void menuChanged();
    // Draws the window again and fits the menu layer to the open menus.
    void refresh();
    void paintMenus(QPainter& painter) const;
    // The index of the row of `menu` under `at`, -1 for none.
    static int rowAt(const OpenMenuInfo& menu, QPointF at);
    void openSubmenu(const OpenMenuInfo& menu, int row);
    // Keeps the highlight and the submenu with the pointer; answers whether the pointer is over a menu.
    bool trackMenuPointer(QPointF at);

    DesktopModel& model;
    struct Press {
        QPointF at;
        bool commandDrag = false;  // Alt held: a command-drag when the pointer moves
        bool moved = false;
        bool delivered = false;  // the mouse-down went to the model
        bool inSubmenu = false;  // the mouse-down landed in the open submenu: the release chooses there
        bool consumed = false;   // the mouse-down opened a submenu and goes no further
    };
    std::optional<Press> pressed;
    // The open submenu and its highlighted row, -1 for none (the open menu's is the model's).
    std::optional<Submenu> submenu;
    int submenuHighlighted = -1;
    DesktopMenuLayer* layer;
    // The release of a press that only closed a menu goes nowhere either.
    bool swallowRelease = false;
};

}  // namespace platform::desktop
