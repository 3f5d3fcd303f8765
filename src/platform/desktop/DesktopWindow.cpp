/*
 * Shows the model's desktop in a frameless widget and turns mouse and key input into calls on the
 * model. The model's signals come back queued and lead to a repaint and a new shape for the menu
 * layer. The open menu belongs to the model, but the submenu beside it is kept here, so pointer
 * and menu changes must open, keep or drop it. A press is recorded when the button goes down and
 * settled on release. An event filter on the application also sends input on other widgets to the
 * model while a menu is tracked.
 */
#include "platform/desktop/DesktopWindow.h"

#include "platform/api/Application.h"
#include "platform/api/Event.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopMenuLayer.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopWindowPicture.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

#include <cmath>
#include <utility>

namespace platform::desktop {

namespace {

// A press that moves further than this is a drag, not a click.
constexpr double kDragDistance = 3.0;

// Alt stands for Option and Meta for Command. The bits add up, so Shift with Alt sets both;
// modifiers not named here, such as the keypad's, are dropped.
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
    // Extra buttons count as the left one.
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
            // A modifier pressed alone has no text, so the name is empty; callers test for that
            // before passing it on.
            return event.text();
    }
}

// The shape of a menu's panel, as `paintMenuPanel` draws it.
QRegion menuShape(const QRectF& frame) {
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);
    // A region has whole-number coordinates, so the outline is rounded to pixels.
    return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

DesktopWindow::DesktopWindow(DesktopModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), model(model) {
    setWindowTitle(QStringLiteral("Brisel desktop"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Rounded up so that a fractional display size is still covered in full: 1440.5 gives 1441.
    setFixedSize(static_cast<int>(std::ceil(model.mainDisplayWidth())),
                 static_cast<int>(std::ceil(model.mainDisplayHeight())));
    layer = new DesktopMenuLayer(*this);
    // Queued, so the slots run from the event loop and not inside the model call that sent the
    // signal. By then the state may have moved on, which is why they ask the model afresh.
    connect(&model, &DesktopModel::changed, this, &DesktopWindow::refresh, Qt::QueuedConnection);
    connect(&model, &DesktopModel::menuOpened, this, &DesktopWindow::menuChanged, Qt::QueuedConnection);
    connect(&model, &DesktopModel::menuClosed, this, &DesktopWindow::menuChanged, Qt::QueuedConnection);
    qApp->installEventFilter(this);
}

DesktopWindow::~DesktopWindow() { qApp->removeEventFilter(this); }

void DesktopWindow::showOnPrimaryScreen() {
    QPoint origin;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) origin = screen->geometry().topLeft();
    // The origin given here must be the point the window moves to, since `eventFilter` subtracts
    // it to get desktop coordinates. Without a screen both stay at 0, 0.
    scriptWidgets::setDesktopOrigin(origin);
    move(origin);
    show();
    raise();
    activateWindow();
}

void DesktopWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintDesktop(painter, model);
}

// The submenu is drawn last because it overlaps its menu by two pixels. It is never drawn without
// an open menu in the model.
void DesktopWindow::paintMenus(QPainter& painter) const {
    const std::optional<OpenMenuInfo> menu = model.openMenu();
    if (!menu) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(desktopFont());
    paintMenuPanel(painter, *menu, model.isDark(), menu->highlighted);
    if (submenu) paintMenuPanel(painter, submenu->info, model.isDark(), submenuHighlighted);
}

// Has to run after a change to the submenu as well, or the layer keeps the old shape. With no open
// menu the shape is empty.
void DesktopWindow::refresh() {
    update();
    QRegion shape;
    if (const std::optional<OpenMenuInfo> menu = model.openMenu()) {
        shape += menuShape(menu->frame);
        if (submenu) shape += menuShape(submenu->info.frame);
    }
    layer->cover(shape);
}

void DesktopWindow::menuChanged() {
    // The signals arrive queued: the pointer may have acted on the menu that is open now already.
    const std::optional<OpenMenuInfo> menu = model.openMenu();
    // The submenu survives only if one of Brisel's own menus is open under the same status item as
    // before.
    if (!menu || !submenu || submenu->info.itemWindow != menu->itemWindow || !menu->own) {
        submenu.reset();
        submenuHighlighted = -1;
    }
    refresh();
}

// Gives -1 for separators and for points outside the rows. Disabled rows are still returned, so a
// caller that chooses an entry must check `enabled` itself.
int DesktopWindow::rowAt(const OpenMenuInfo& menu, QPointF at) {
    for (std::size_t i = 0; i < menu.rows.size(); ++i) {
        if (!menu.rows[i].separator && menu.rows[i].frame.contains(at)) return static_cast<int>(i);
    }
    return -1;
}

// `row` must be a valid index into the menu's rows.
void DesktopWindow::openSubmenu(const OpenMenuInfo& menu, int row) {
    // Moving along the parent row calls this again and again; returning early keeps the submenu as
    // it is.
    if (submenu && submenu->parentRow == row) return;
    submenu.reset();
    submenuHighlighted = -1;
    const std::shared_ptr<Menu> own = menu.own ? model.trackedMenu() : nullptr;
    const MenuRow& parent = menu.rows[static_cast<std::size_t>(row)];
    const std::shared_ptr<MenuItem> entry = own ? own->find(parent.title) : nullptr;
    // The old submenu is already gone here, so a row whose entry can't be found leaves none open.
    if (!entry || !entry->submenu) return;
    // The submenu takes the open menu's width and row heights and stands beside its row, on the left
    // when there is no room on the right.
    Submenu shown{row, {}};
    shown.info.own = true;
    shown.info.itemWindow = menu.itemWindow;
    shown.info.owner = menu.owner;
    const double width = menu.frame.width();
    // The gap above the menu's first row, used again so that the submenu's first row lines up with
    // its parent. With the menu at 24, its first row at 28 and the parent at 50, the gap is 4, the
    // submenu starts at 46 and its first row at 50.
    const double padding = menu.rows.empty() ? 0 : menu.rows.front().frame.top() - menu.frame.top();
    double x = parent.frame.right() - 2;
    // In a window 1440 wide, a row from 1100 to 1300 and a width of 200 would reach 1298 + 200 =
    // 1498, so the submenu goes to 1100 - 200 + 2 = 902.
    if (x + width > this->width()) x = parent.frame.left() - width + 2;
    const double top = parent.frame.top() - padding;
    double y = top + padding;
    for (const auto& item : entry->submenu->items) {
        MenuRow sub;
        sub.separator = item->isSeparatorItem;
        sub.title = item->title;
        // An entry without an action is shown as disabled, and a release on it chooses nothing.
        sub.enabled = !item->isSeparatorItem && item->enabled && item->action != nullptr;
        sub.checked = item->state == MenuItemState::On;
        sub.keyEquivalent = item->keyEquivalent;
        const double height = sub.separator ? parent.frame.height() / 2 : parent.frame.height();
        sub.frame = QRectF(x, y, width, height);
        y += height;
        shown.info.rows.push_back(sub);
    }
    // `y` is now the lower edge of the last row, so the same gap is added below it.
    shown.info.frame = QRectF(x, top, width, y + padding - top);
    submenu = std::move(shown);
}

// Brings both highlights and the submenu in line with the pointer. The submenu is tested before
// the menu because it lies on top where the two overlap.
bool DesktopWindow::trackMenuPointer(QPointF at) {
    const std::optional<OpenMenuInfo> menu = model.openMenu();
    const int oldSubRow = submenuHighlighted;
    const bool hadSubmenu = submenu.has_value();
    bool overMenu = false;
    if (!menu) {
        submenu.reset();
        submenuHighlighted = -1;
    } else if (submenu && submenu->info.frame.contains(at)) {
        overMenu = true;
        submenuHighlighted = rowAt(submenu->info, at);
    } else if (menu->frame.contains(at)) {
        overMenu = true;
        const int row = rowAt(*menu, at);
        model.setMenuHighlight(row);
        submenuHighlighted = -1;
        if (row >= 0 && menu->rows[static_cast<std::size_t>(row)].hasSubmenu) {
            openSubmenu(*menu, row);
        } else {
            submenu.reset();
        }
    } else {
        // Outside both, the open submenu stays, with its parent row still highlighted.
        if (!submenu) model.setMenuHighlight(-1);
        submenuHighlighted = -1;
    }
    // A move within one submenu row changes neither value, so it causes no refresh here.
    if (submenuHighlighted != oldSubRow || submenu.has_value() != hadSubmenu) refresh();
    return overMenu;
}

void DesktopWindow::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (submenu && submenu->info.frame.contains(at)) {
        // Only recorded: the model isn't told of this press, and the entry is chosen on release.
        pressed = Press{at, false, false, false, true, false};
        return;
    }
    // A press on a row with a submenu only opens the submenu.
    if (const std::optional<OpenMenuInfo> menu = model.openMenu()) {
        const int row = rowAt(*menu, at);
        if (row >= 0 && menu->rows[static_cast<std::size_t>(row)].hasSubmenu) {
            trackMenuPointer(at);
            // Marked as consumed so that the release does nothing and the submenu stays open.
            pressed = Press{at, false, false, false, false, true};
            return;
        }
    }
    const bool alt = event->modifiers().testFlag(Qt::AltModifier) && event->button() == Qt::LeftButton;
    pressed = Press{at, alt, false, false, false, false};
    if (alt) return;  // decided on release: a command-drag, or a click with the option flag
    // Makes the release go out as `userMouseUp`, so the model gets both halves of the click.
    pressed->delivered = true;
    model.userMouseDown(at, buttonOf(event->button()), flagsOf(event->modifiers()));
}

void DesktopWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (pressed && event->buttons() != Qt::NoButton) {
        // Two pixels across and two down are about 2.8 and still a click; three across is a drag.
        // Once set, `moved` stays set, even if the pointer returns to its start.
        if (std::hypot(at.x() - pressed->at.x(), at.y() - pressed->at.y()) >= kDragDistance)
            pressed->moved = true;
        trackMenuPointer(at);
        return;
    }
    trackMenuPointer(at);
    model.userMove(at);
}

void DesktopWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed) return;
    const Press press = *pressed;
    // Cleared before any branch can return, so each recorded press is settled by one release.
    pressed.reset();
    const QPointF at = event->position();
    if (press.inSubmenu) {
        if (!submenu) return;
        // The row under the release counts, not the one under the press. Letting go outside the
        // rows gives -1 and chooses nothing.
        const int row = rowAt(submenu->info, at);
        if (row >= 0 && submenu->info.rows[static_cast<std::size_t>(row)].enabled)
            model.chooseMenuItem(submenu->info.rows[static_cast<std::size_t>(row)].title);
        return;
    }
    if (press.consumed) return;
    const MouseButton button = buttonOf(event->button());
    if (press.delivered) {
        model.userMouseUp(at, button, flagsOf(event->modifiers()));
        return;
    }
    // Only presses held back for the Alt key get here. A drag also tells the model whether an item
    // lay under its start; a click is sent at the press point, so a small slip doesn't change its
    // target.
    if (press.moved) {
        model.userDrag(press.at, at, model.itemAt(press.at).has_value());
    } else {
        model.userClick(press.at, button, flagsOf(event->modifiers()));
    }
}

void DesktopWindow::keyPressEvent(QKeyEvent* event) {
    const QString name = keyName(*event);
    if (name.isEmpty()) return;
    // Escape closes an open menu, Brisel's or another application's, and goes no further.
    if (name == u"Escape" && model.openMenu()) {
        model.closeMenu();
        return;
    }
    // The model sees the key first. If it answers with a window number, that window's widget is
    // found by the centre of its frame and given the key.
    const std::optional<quint32> keyWindow = model.userKey(name);
    if (!keyWindow) return;
    const auto own = model.ownWindow(*keyWindow);
    QWidget* window = own ? scriptWidgets::windowAt(own->frame.center(), this) : nullptr;
    if (window) scriptWidgets::pressKey(window, name);
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // This window and the menu layer handle their own events.
    if (!widget || widget->window() == this || widget->window() == layer) return false;
    // Asked before the tracked menu, because the press may have closed it. The release that
    // follows a swallowed press is swallowed once, so the widget never gets a release without its
    // press.
    if (type == QEvent::MouseButtonRelease) return std::exchange(swallowRelease, false);
    // Another application's menu isn't tracked, so with one open the widgets keep their input.
    if (!model.trackedMenu()) return false;
    if (type == QEvent::KeyPress) {
        const QString name = keyName(*static_cast<QKeyEvent*>(event));
        if (!name.isEmpty()) model.userKey(name);
        // Keys without a name are held back from the widget too, though the model isn't told of
        // them.
        return true;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    swallowRelease = true;
    // Global to desktop coordinates: with the origin at 1920, 0, a press at 1930, 20 reaches the
    // model as 10, 20.
    model.userMouseDown(mouse->globalPosition() - QPointF(scriptWidgets::desktopOrigin()),
                        buttonOf(mouse->button()), flagsOf(mouse->modifiers()));
    return true;
}

// Closing the desktop window ends the whole application.
void DesktopWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Application::shared().terminate();
}

}  // namespace platform::desktop
