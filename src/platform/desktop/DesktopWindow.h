#pragma once
// The desktop's window for a person: one frameless window the size of the scenario's main display at the
// top left of the primary screen, so that its coordinates are the desktop's. It shows the background and
// the menu bar with every status item; clicks, hovering and keys go to the desktop's model; a drag with
// Alt held is a command-drag; Ctrl-click is the control-click. Menus that open in the bar (Brisel's own
// and other applications') are drawn inside this window, as the desktop's pictures show them, with the
// row under the pointer highlighted and Brisel's submenus opening beside their row. Separate popup
// windows would stay black in captures of an X11 screen without a compositor. Brisel's windows are real
// windows on top of it.

#include "platform/desktop/DesktopModel.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace platform::desktop {

class DesktopWindow : public QWidget {
    Q_OBJECT
public:
    explicit DesktopWindow(DesktopModel& model, QWidget* parent = nullptr);
    ~DesktopWindow() override;

    // Shows the window at the top left of the primary screen.
    void showOnPrimaryScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A submenu of Brisel's open menu, shown beside its row.
    struct Submenu {
        int parentRow = -1;
        OpenMenuInfo info;
    };

    void menuChanged();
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
    // The highlighted row of the open menu and of its submenu, -1 for none.
    int highlighted = -1;
    std::optional<Submenu> submenu;
    int submenuHighlighted = -1;
};

}  // namespace platform::desktop
