#include "platform/ui/TitledWindow.h"

#include "platform/api/Screens.h"
#include "platform/ui/TitleBar.h"
#include "platform/ui/WindowSystem.h"

#include <QCloseEvent>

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
    move(geometry::globalToToolkit(QRectF(x, y, outer.width(), outer.height())).topLeft());
}

void TitledWindow::makeKeyAndOrderFront() {
    // A minimised window comes back, as ordering it front asks.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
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
    event->accept();
    hide();
    Q_EMIT closed();
}

}  // namespace platform::ui
