// The script's pointer and keyboard: clicks, hovering, drags and key presses, delivered to Brisel's own
// windows as Qt events and to the desktop's model.

#include "platform/desktop/ScriptDriver.h"

#include "platform/api/Event.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QPointer>
#include <QWidget>

namespace platform::desktop {

namespace {

std::uint64_t modifierFlags(const ScriptCommand& command) {
    std::uint64_t flags = 0;
    if (command.control) flags |= ModifierFlag::Control;
    if (command.command) flags |= ModifierFlag::Command;
    if (command.option) flags |= ModifierFlag::Option;
    return flags;
}

Qt::KeyboardModifiers qtModifiers(const ScriptCommand& command) {
    Qt::KeyboardModifiers modifiers;
    if (command.control) modifiers |= Qt::ControlModifier;
    if (command.command) modifiers |= Qt::MetaModifier;
    if (command.option) modifiers |= Qt::AltModifier;
    return modifiers;
}

QString pointText(QPointF point) { return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()); }

}  // namespace

std::optional<QString> ScriptDriver::click(const ScriptCommand& command) {
    const QPointF point(command.numbers[0], command.numbers[1]);
    const MouseButton button = command.right ? MouseButton::Right : MouseButton::Left;
    const std::uint64_t flags = modifierFlags(command);
    QPointer<QWidget> window = scriptWidgets::windowAt(point);
    if (!window) {
        desktopModel.userClick(point, button, flags);
        return std::nullopt;
    }
    // One of Brisel's windows is in front of the desktop: the model hears the press and release (key
    // window, open menus), the widget under the point gets the click, unless the press only closed a
    // menu (it then goes nowhere else) or went to something the model knows in front of the window.
    const HitTarget down = desktopModel.userMouseDown(point, button, flags);
    if (down.kind == HitTarget::Kind::Menu && !desktopModel.openMenu()) return std::nullopt;
    const bool toWindow = down.kind == HitTarget::Kind::OwnWindow || down.kind == HitTarget::Kind::Desktop ||
                          down.kind == HitTarget::Kind::Nothing;
    if (window && toWindow) scriptWidgets::click(window, point, command.right, qtModifiers(command));
    desktopModel.userMouseUp(point, button, flags);
    return std::nullopt;
}

std::optional<QString> ScriptDriver::move(const ScriptCommand& command) {
    const QPointF point(command.numbers[0], command.numbers[1]);
    desktopModel.userMove(point);
    scriptWidgets::hover(scriptWidgets::windowAt(point), point);
    return std::nullopt;
}

std::optional<QString> ScriptDriver::drag(const ScriptCommand& command) {
    const QPointF from(command.numbers[0], command.numbers[1]);
    const QPointF to(command.numbers[2], command.numbers[3]);
    if (command.command) {
        if (!desktopModel.itemAt(from)) {
            return failure(command, QStringLiteral("no status item at %1").arg(pointText(from)));
        }
        desktopModel.userDrag(from, to, true);
        return std::nullopt;
    }
    if (QWidget* source = scriptWidgets::windowAt(from)) {
        if (!scriptWidgets::dragBetween(source, from, scriptWidgets::windowAt(to), to)) {
            return failure(command, QStringLiteral("nothing to drag at %1").arg(pointText(from)));
        }
        return std::nullopt;
    }
    desktopModel.userDrag(from, to, false);
    return std::nullopt;
}

std::optional<QString> ScriptDriver::key(const ScriptCommand& command) {
    const std::optional<quint32> keyWindow = desktopModel.userKey(command.text);
    if (!keyWindow) return std::nullopt;
    // The model keeps which of Brisel's windows is key; the Qt window is the one standing in its frame.
    QWidget* window = nullptr;
    if (const auto own = desktopModel.ownWindow(*keyWindow))
        window = scriptWidgets::windowAt(own->frame.center());
    if (window) scriptWidgets::pressKey(window, command.text);
    return std::nullopt;
}

}  // namespace platform::desktop
