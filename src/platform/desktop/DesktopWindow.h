#pragma once
// The desktop's window for a person: one frameless window the size of the scenario's main display at the
// top left of the primary screen, so that its coordinates are the desktop's. It shows the background and
// the menu bar with every status item; clicks, hovering and keys go to the desktop's model; a drag with
// Alt held is a command-drag; Ctrl-click is the control-click. Menus that open in the bar (Brisel's own
// and other applications') show as small Qt menus. Brisel's windows are real windows on top of it.

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QMenu;

namespace platform::desktop {

class DesktopModel;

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
    void showOpenMenu();
    void hideMenuPopup();

    DesktopModel& model_;
    struct Press {
        QPointF at;
        bool commandDrag = false;  // Alt held: a command-drag when the pointer moves
        bool moved = false;
        bool delivered = false;  // the mouse-down went to the model
    };
    std::optional<Press> press_;
    QPointer<QMenu> popup_;
    bool choosing_ = false;
};

}  // namespace platform::desktop
