#include "platform/ui/TitledWindow.h"

#include "platform/api/Screens.h"
#include "platform/ui/TitleBar.h"
#include "platform/ui/WindowSystem.h"

#include <QCloseEvent>

#include <optional>

namespace platform::ui {

TitledWindow::TitledWindow(const QString& name, const QString& title, const QSize& contentSize,
                           OwnWindowKind kind)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(name);
    setWindowTitle(title);
    if (!windowManagerRuns()) {
        setWindowFlag(Qt::FramelessWindowHint);
        titleBar = new TitleBar(this);
        connect(titleBar, &TitleBar::closeRequested, this, &TitledWindow::performClose);
        connect(titleBar, &TitleBar::minimizeRequested, this, &TitledWindow::miniaturize);
    }
    setContentSize(contentSize);
    registration = new WindowRegistration(this, kind, 0, true);
    connect(registration, &WindowRegistration::resignedKey, this, &TitledWindow::didResignKey);
    connect(registration, &WindowRegistration::becameKey, this, &TitledWindow::didBecomeKey);
}

TitledWindow::~TitledWindow() {
    // Unregistered before the widget hides itself on the way out (see FloatingPanel).
    delete registration;
}

void TitledWindow::setContentView(QWidget* view) {
    if (content == view) return;
    delete content;
    content = view;
    if (!view) return;
    view->setParent(this);
    view->setGeometry(contentRect());
    view->show();
}

void TitledWindow::setContentSize(const QSize& size) {
    setFixedSize(titleBar ? size + QSize(0, TitleBar::height) : size);
}

QRect TitledWindow::contentRect() const {
    return titleBar ? rect().adjusted(0, TitleBar::height, 0, 0) : rect();
}

void TitledWindow::resizeEvent(QResizeEvent*) {
    if (titleBar) titleBar->setGeometry(0, 0, width(), TitleBar::height);
    if (content) content->setGeometry(contentRect());
}

namespace {

// The screen a frame (global coordinates) stands on: the one holding the largest part of it, else the
// main screen.
std::optional<Screen> screenHolding(const QRectF& frame) {
    std::optional<Screen> holding;
    double largest = 0;
    for (const Screen& screen : Screens::shared().screens()) {
        const QRectF common = geometry::screenToGlobal(screen.frame).intersected(frame);
        if (common.width() * common.height() > largest) {
            largest = common.width() * common.height();
            holding = screen;
        }
    }
    return holding ? holding : Screens::shared().mainScreen();
}

// Where the platform lets a titled window stand: its top edge (the top of its title bar) not above the
// top of its screen's visible frame, so that it never covers the menu bar. Only the top edge is kept
// in: a window taller than the room below the menu bar reaches past the bottom of the screen.
QRectF constrainedFrame(const QRectF& frame) {
    if (!Screens::isInstalled()) return frame;
    const std::optional<Screen> screen = screenHolding(frame);
    if (!screen) return frame;
    const double top = geometry::screenToGlobal(screen->visibleFrame).top();
    return frame.top() >= top ? frame : frame.translated(0, top - frame.top());
}

}  // namespace

void TitledWindow::center() {
    const QSize outer = frameGeometry().size();
    QRectF area = geometry::toolkitToGlobal(QRect(QPoint(), outer));
    if (Screens::isInstalled()) {
        if (const auto screen = Screens::shared().mainScreen())
            area = geometry::screenToGlobal(screen->visibleFrame);
    }
    const double x = area.x() + (area.width() - outer.width()) / 2;
    // Windows stand a little above the middle, where the eye expects them.
    const double y = area.y() + (area.height() - outer.height()) / 3;
    // Centred in the room below the menu bar, as far as the window fits in it.
    const QRectF frame = constrainedFrame(QRectF(x, y, outer.width(), outer.height()));
    move(geometry::globalToToolkit(frame).topLeft());
}

void TitledWindow::makeKeyAndOrderFront() {
    // A minimised window comes back, as ordering it front asks.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    // Ordered onto the screen, the window is kept below the menu bar, also when it was placed while
    // another display was the main one or none was plugged.
    const QRectF frame = geometry::toolkitToGlobal(frameGeometry());
    const QRectF kept = constrainedFrame(frame);
    if (kept != frame) move(geometry::globalToToolkit(kept).topLeft());
    show();
    if (toolkitHasWindowEffects()) raise();
    registration->makeKey();
}

bool TitledWindow::isKeyWindow() const { return isVisible() && registration->isKey(); }

void TitledWindow::performClose() { close(); }

void TitledWindow::miniaturize() {
    if (windowManagerRuns()) {
        showMinimized();
        return;
    }
    // Without a window manager nobody keeps an icon of the window: it is ordered out, minimised and not
    // closed, until it is ordered front again.
    hide();
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TitledWindow::closeEvent(QCloseEvent* event) {
    // Hidden before the signal, so slots of closed find the window no longer visible.
    event->accept();
    hide();
    Q_EMIT closed();
}

}  // namespace platform::ui
