#pragma once
// A titled window of a fixed size (it cannot be resized), registered as one of the program's windows
// so the desktop keeps its key status. Closing it only hides it and says so; the window and its content
// stay for the next showing. Where no window manager draws title bars, the window draws its own above
// the content, with a close and a minimise button.

#include "platform/api/OwnWindows.h"
#include "platform/ui/WindowRegistration.h"

#include <QString>
#include <QWidget>

namespace platform::ui {

class TitleBar;

class TitledWindow : public QWidget {
    Q_OBJECT
public:
    TitledWindow(const QString& name, const QString& title, const QSize& contentSize,
                 OwnWindowKind kind = OwnWindowKind::settings);
    ~TitledWindow() override;

    void setContentView(QWidget* content);
    QWidget* contentView() const { return content; }
    void setContentSize(const QSize& size);

    // Places the window in the middle of the main screen's visible area (a bit above the middle); a window
    // taller than that area stands at its top.
    void center();
    // Shows the window (restoring it when it is minimised) in front, as the key window. As on the
    // platform, its frame's top edge is kept within its screen's visible frame (below the menu bar).
    void makeKeyAndOrderFront();
    bool isKeyWindow() const;
    // Closes the window as its close button does.
    void performClose();
    // Minimises the window as its minimise button does; `makeKeyAndOrderFront` brings it back.
    void miniaturize();

    quint32 windowNumber() const { return registration->number(); }

Q_SIGNALS:
    // After the window has closed (its close button, `performClose`, or `close()`).
    void closed();
    void didResignKey();
    void didBecomeKey();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect contentRect() const;
    QWidget* content = nullptr;
    TitleBar* titleBar = nullptr;
    WindowRegistration* registration;
};

}  // namespace platform::ui
