#include "platform/desktop/DesktopWindow.h"

#include "platform/api/Application.h"
#include "platform/api/Event.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace platform::desktop {

namespace {

// A press that moves further than this is a drag, not a click.
constexpr double kDragDistance = 3.0;

std::uint64_t flagsOf(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= ModifierFlag::Shift;
    if (modifiers & Qt::ControlModifier) flags |= ModifierFlag::Control;
    if (modifiers & Qt::AltModifier) flags |= ModifierFlag::Option;
    if (modifiers & Qt::MetaModifier) flags |= ModifierFlag::Command;
    return flags;
}

MouseButton buttonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return MouseButton::Right;
    if (button == Qt::MiddleButton) return MouseButton::Center;
    return MouseButton::Left;
}

// The script's key names for the keys a person presses; other keys by their text.
QString keyName(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("Return");
        case Qt::Key_Escape:
            return QStringLiteral("Escape");
        case Qt::Key_Tab:
            return QStringLiteral("Tab");
        case Qt::Key_Space:
            return QStringLiteral("Space");
        case Qt::Key_Backspace:
            return QStringLiteral("Backspace");
        case Qt::Key_Delete:
            return QStringLiteral("Delete");
        case Qt::Key_Up:
            return QStringLiteral("Up");
        case Qt::Key_Down:
            return QStringLiteral("Down");
        case Qt::Key_Left:
            return QStringLiteral("Left");
        case Qt::Key_Right:
            return QStringLiteral("Right");
        default:
            return event.text();
    }
}

// Fills a Qt menu from one of Brisel's menus, submenus included; choosing an item asks the model.
void fillFromMenu(QMenu& target, const Menu& menu, const std::function<void(const QString&)>& choose) {
    for (const auto& item : menu.items) {
        if (item->isSeparatorItem) {
            target.addSeparator();
            continue;
        }
        // `&` would be read as a mnemonic.
        const QString title = QString(item->title).replace(u'&', QStringLiteral("&&"));
        if (item->submenu) {
            QMenu* sub = target.addMenu(title);
            fillFromMenu(*sub, *item->submenu, choose);
            continue;
        }
        QAction* action = target.addAction(title);
        action->setEnabled(item->enabled && item->action);
        action->setCheckable(item->state != MenuItemState::Off);
        action->setChecked(item->state == MenuItemState::On);
        const QString key = item->title;
        QObject::connect(action, &QAction::triggered, &target, [choose, key] { choose(key); });
    }
}

}  // namespace

DesktopWindow::DesktopWindow(DesktopModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), model_(model) {
    setWindowTitle(QStringLiteral("Brisel desktop"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(static_cast<int>(std::ceil(model.mainDisplayWidth())),
                 static_cast<int>(std::ceil(model.mainDisplayHeight())));
    connect(&model_, &DesktopModel::changed, this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    connect(&model_, &DesktopModel::menuOpened, this, &DesktopWindow::showOpenMenu, Qt::QueuedConnection);
    connect(&model_, &DesktopModel::menuClosed, this, &DesktopWindow::hideMenuPopup, Qt::QueuedConnection);
}

DesktopWindow::~DesktopWindow() { delete popup_.data(); }

void DesktopWindow::showOnPrimaryScreen() {
    QPoint origin;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) origin = screen->geometry().topLeft();
    scriptwidgets::setDesktopOrigin(origin);
    move(origin);
    show();
    raise();
    activateWindow();
}

void DesktopWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintDesktop(painter, model_);
}

void DesktopWindow::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const bool alt = event->modifiers().testFlag(Qt::AltModifier) && event->button() == Qt::LeftButton;
    press_ = Press{at, alt, false, false};
    if (alt) return;  // decided on release: a command-drag, or a click with the option flag
    press_->delivered = true;
    model_.userMouseDown(at, buttonOf(event->button()), flagsOf(event->modifiers()));
}

void DesktopWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (press_ && event->buttons() != Qt::NoButton) {
        if (std::hypot(at.x() - press_->at.x(), at.y() - press_->at.y()) >= kDragDistance)
            press_->moved = true;
        return;
    }
    model_.userMove(at);
}

void DesktopWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!press_) return;
    const Press press = *press_;
    press_.reset();
    const QPointF at = event->position();
    const MouseButton button = buttonOf(event->button());
    if (press.delivered) {
        model_.userMouseUp(at, button, flagsOf(event->modifiers()));
        return;
    }
    if (press.moved) {
        model_.userDrag(press.at, at, model_.itemAt(press.at).has_value());
    } else {
        model_.userClick(press.at, button, flagsOf(event->modifiers()));
    }
}

void DesktopWindow::keyPressEvent(QKeyEvent* event) {
    const QString name = keyName(*event);
    if (name.isEmpty()) return;
    const std::optional<quint32> keyWindow = model_.userKey(name);
    if (!keyWindow) return;
    const auto own = model_.ownWindow(*keyWindow);
    QWidget* window = own ? scriptwidgets::windowAt(own->frame.center(), this) : nullptr;
    if (window) scriptwidgets::pressKey(window, name);
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Application::shared().terminate();
}

void DesktopWindow::showOpenMenu() {
    const std::optional<OpenMenuInfo> info = model_.openMenu();
    hideMenuPopup();
    if (!info) return;
    auto* popup = new QMenu(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    choosing_ = false;
    const auto choose = [this](const QString& title) {
        choosing_ = true;
        model_.chooseMenuItem(title);
    };
    std::shared_ptr<Menu> own = info->own ? model_.ownItemMenu(info->itemWindow) : nullptr;
    if (own) {
        fillFromMenu(*popup, *own, choose);
    } else {
        for (const MenuRow& row : info->rows) {
            if (row.separator) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(QString(row.title).replace(u'&', QStringLiteral("&&")));
            action->setEnabled(row.enabled);
            const QString title = row.title;
            connect(action, &QAction::triggered, popup, [choose, title] { choose(title); });
        }
    }
    // A menu hides before its chosen action fires, so whether it closed without a choice is known only
    // afterwards.
    const quint32 itemWindow = info->itemWindow;
    connect(popup, &QMenu::aboutToHide, this, [this, itemWindow] {
        QPointer<DesktopWindow> self = this;
        mainQueue::async([self, itemWindow] {
            if (!self || self->choosing_) return;
            const auto open = self->model_.openMenu();
            if (open && open->itemWindow == itemWindow) self->model_.closeMenu();
        });
    });
    popup_ = popup;
    popup->popup(mapToGlobal(info->frame.topLeft().toPoint()));
}

void DesktopWindow::hideMenuPopup() {
    if (!popup_) return;
    // The model already closed it: nothing to report back.
    choosing_ = true;
    popup_->close();
    popup_ = nullptr;
}

}  // namespace platform::desktop
