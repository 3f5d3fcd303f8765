/*
 * Drives real Qt widgets without a real pointer, keyboard or system drag: it builds the mouse, key
 * and drag events by hand and passes them on with sendEvent, so the handlers have run by the time
 * a call returns. Points arrive in desktop coordinates and go through toQtGlobal, which adds the
 * shared origin; describeWindow takes it off again. A pointer call needs a window first, usually
 * from windowAt, and then picks the deepest child in it. The widget last hovered is remembered
 * between calls, so that the next hover knows where to send the leave.
 */
#include "platform/desktop/ScriptWidgets.h"

#include "platform/ui/FloatingPanel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform::desktop::scriptWidgets {

namespace {

// Where the desktop's (0, 0) lies in Qt's global coordinates. With an origin of (100, 50) the
// desktop point (20, 30) is Qt's (120, 80).
QPoint origin;
// The widget that got the last enter, or null when the pointer is over no window. A QPointer
// clears itself when the widget is destroyed, so no leave goes to a dead one.
QPointer<QWidget> hovered;

// Rounds down instead of towards zero, so that pixels left of or above zero are as wide as the
// others: 10.7 gives 10 and -0.2 gives -1, where a plain cast would give 0.
QPoint toQtGlobal(QPointF global) {
    return QPoint(static_cast<int>(std::floor(global.x())), static_cast<int>(std::floor(global.y()))) +
           origin;
}

}  // namespace

std::vector<QWidget*> visibleWindows(const QWidget* excluded) {
    std::vector<QWidget*> windows;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget* w : all) {
        if (w == excluded || !w->isVisible() || w->windowType() == Qt::ToolTip) continue;
        windows.push_back(w);
    }
    // Windows that stay on top stand in front; among the others the later made are in front.
    std::reverse(windows.begin(), windows.end());
    // The sort must be stable: only the stay-on-top flag is compared, and windows alike in it keep
    // the order the reversal gave them.
    std::stable_sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) {
        return a->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               !b->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    return windows;
}

namespace {

// childAt answers null where no visible child lies; the window itself then stands in, so the
// result is never null.
QWidget* deepestAt(QWidget* window, QPoint qtGlobal) {
    QWidget* child = window->childAt(window->mapFromGlobal(qtGlobal));
    return child ? child : window;
}

// A Qt mouse event carries the position relative to the widget, to its window and to the screen.
// `button` is the one that changed and `buttons` those still held afterwards, so a left release
// passes LeftButton with NoButton.
void sendMouse(QWidget* target, QEvent::Type type, QPoint qtGlobal, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const QPointF local = target->mapFromGlobal(QPointF(qtGlobal));
    const QPointF scene = target->window()->mapFromGlobal(QPointF(qtGlobal));
    QMouseEvent event(type, local, scene, QPointF(qtGlobal), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// Walks from the innermost widget up to its window and stops there. Without the isWindow test the
// walk would go on from a dialog into the window that is its parent.
void sendLeave(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
    }
}

// Covers the same chain as sendLeave in the opposite order. Parents can only be followed upwards,
// so the chain is collected first and then walked backwards.
void sendEnter(QWidget* widget, QPoint qtGlobal) {
    std::vector<QWidget*> chain;
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) chain.push_back(w);
    // Outer widgets hear the enter first, as Qt delivers it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        QEnterEvent enter((*it)->mapFromGlobal(QPointF(qtGlobal)),
                          (*it)->window()->mapFromGlobal(QPointF(qtGlobal)), QPointF(qtGlobal));
        QApplication::sendEvent(*it, &enter);
    }
}

// Looks for a named key first, then takes the first character in upper case. Qt's codes for
// letters and digits equal their Unicode values, so "a" becomes "A", 0x41, which is Qt::Key_A. An
// empty key gives 0.
int qtKey(const QString& key) {
    static const std::pair<const char*, int> named[] = {
        {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape},       {"Tab", Qt::Key_Tab},
        {"Space", Qt::Key_Space},   {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete},
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},           {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
    };
    for (const auto& [name, code] : named) {
        if (key == QLatin1String(name)) return code;
    }
    const QChar c = key.isEmpty() ? QChar() : key.at(0).toUpper();
    return c.unicode();
}

// Text fields insert the text of a key event, not its code. A single character keeps its case here
// although qtKey raises it: "a" is sent as Key_A with the text "a". Arrows and Delete carry no
// text.
QString keyText(const QString& key) {
    if (key == u"Return") return QStringLiteral("\r");
    if (key == u"Escape") return QStringLiteral("\x1b");
    if (key == u"Tab") return QStringLiteral("\t");
    if (key == u"Space") return QStringLiteral(" ");
    if (key == u"Backspace") return QStringLiteral("\b");
    if (key.size() == 1) return key;
    return QString();
}

// The match is exact and minds the case. An unknown word gives nullopt, so that callers can report
// it instead of taking it for false.
std::optional<bool> parseBool(const QString& value) {
    if (value == u"true" || value == u"on" || value == u"1") return true;
    if (value == u"false" || value == u"off" || value == u"0") return false;
    return std::nullopt;
}

// JSON has one number type, so integers go out as doubles, exact up to 2^53. A type not listed is
// written as its string form, which is empty when Qt has no conversion for it.
QJsonValue jsonOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Double:
            return value.toDouble();
        default:
            return value.toString();
    }
}

QJsonObject describeWidget(QWidget* widget, QWidget* window) {
    QJsonObject entry;
    entry[QStringLiteral("name")] = widget->objectName();
    entry[QStringLiteral("class")] = QString::fromLatin1(widget->metaObject()->className());
    // Asks whether the widget or a parent below `window` is hidden, not whether the widget is on
    // the screen right now.
    entry[QStringLiteral("visible")] = widget->isVisibleTo(window);
    entry[QStringLiteral("enabled")] = widget->isEnabled();
    // The first matching type decides which fields are written. A widget of none of these types
    // shows its user property, the one its class marks as holding the edited value, or no value at
    // all.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        entry[QStringLiteral("text")] = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        entry[QStringLiteral("text")] = button->text();
        // Left out for a plain push button, so a reader can tell "cannot be checked" from "not
        // checked".
        if (button->isCheckable()) entry[QStringLiteral("checked")] = button->isChecked();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        entry[QStringLiteral("text")] = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        entry[QStringLiteral("text")] = combo->currentText();
        entry[QStringLiteral("index")] = combo->currentIndex();
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        entry[QStringLiteral("value")] = spin->value();
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(widget)) {
        entry[QStringLiteral("value")] = doubleSpin->value();
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        entry[QStringLiteral("value")] = slider->value();
    } else {
        const QMetaProperty user = widget->metaObject()->userProperty();
        if (user.isValid()) entry[QStringLiteral("value")] = jsonOf(user.read(widget));
    }
    return entry;
}

// Goes depth first and builds one flat list. A widget without a name is not listed, but its
// children are still visited, so a named button in an unnamed container is found.
void collectNamed(QWidget* parent, QWidget* window, QJsonArray& out) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // children() also holds layouts and other objects that are no widgets. A child that is a
        // window, such as a dialog, is described under its own name instead.
        if (!widget || widget->isWindow()) continue;
        const QString name = widget->objectName();
        // Names that begin with qt_ are given by Qt to inner parts of its own widgets, such as the
        // line edit of a spin box.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            out.append(describeWidget(widget, window));
        collectNamed(widget, window, out);
    }
}

// Finds the nearest carrier from the widget upwards, so a press on a label inside a tile finds the
// tile. property() answers an invalid value for a name never set; an empty text is valid and still
// counts as a payload.
QWidget* payloadCarrier(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property("dragText").isValid()) return w;
    }
    return nullptr;
}

}  // namespace

void setDesktopOrigin(QPoint point) { origin = point; }
QPoint desktopOrigin() { return origin; }

QWidget* windowAt(QPointF global, const QWidget* excluded) {
    const QPoint point = toQtGlobal(global);
    // The list is front first, so the first window that holds the point is the one a user would
    // hit.
    for (QWidget* window : visibleWindows(excluded)) {
        // A panel's drawn shadow is part of its window but not of what it shows: a press there goes to
        // whatever lies behind, as a press on a shadow the window system draws would.
        QRect shown = window->frameGeometry();
        if (const auto* panel = qobject_cast<const platform::ui::FloatingPanel*>(window)) {
            // A panel with a frame of 200 by 100 and shadow margins of 10 on each side takes
            // presses only in its inner 180 by 80.
            shown = shown.marginsRemoved(panel->shadowMargins());
        }
        if (shown.contains(point)) return window;
    }
    return nullptr;
}

QWidget* windowNamed(const QString& objectName) {
    QWidget* hidden = nullptr;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget* w : all) {
        if (w->objectName() != objectName) continue;
        // A visible match ends the search at once; the first hidden one is kept only in case none
        // follows.
        if (w->isVisible()) return w;
        if (!hidden) hidden = w;
    }
    return hidden;
}

QWidget* widgetNamed(const QString& objectName) {
    QWidget* hidden = nullptr;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget* window : all) {
        std::vector<QWidget*> found;
        if (window->objectName() == objectName) found.push_back(window);
        // findChildren searches the whole tree below the window but not the window itself, hence
        // the separate check before it.
        const auto children = window->findChildren<QWidget*>(objectName);
        found.insert(found.end(), children.begin(), children.end());
        for (QWidget* w : found) {
            // isVisible is false for any widget inside a hidden window, so a match in an open
            // window wins over one in a closed window.
            if (w->isVisible()) return w;
            if (!hidden) hidden = w;
        }
    }
    return hidden;
}

void click(QWidget* window, QPointF global, bool right, Qt::KeyboardModifiers modifiers) {
    const QPoint point = toQtGlobal(global);
    // Picked before the hover, whose leave and enter handlers may delete it; the pointer is then
    // null and no press is sent.
    QPointer<QWidget> target = deepestAt(window, point);
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    // A real pointer arrives before it presses, so enter and move events come ahead of the press.
    hover(window, global);
    if (!target) return;
    sendMouse(target, QEvent::MouseButtonPress, point, button, button, modifiers);
    // The release goes to the widget that took the press, as under a mouse grab.
    if (target) sendMouse(target, QEvent::MouseButtonRelease, point, button, Qt::NoButton, modifiers);
}

void hover(QWidget* window, QPointF global) {
    const QPoint point = toQtGlobal(global);
    QWidget* under = window ? deepestAt(window, point) : nullptr;
    // Leave and enter are sent only when the widget under the pointer changes, the move on each
    // call. With no window `under` is null: the old widget gets its leave and nothing follows.
    if (under != hovered.data()) {
        if (hovered) sendLeave(hovered);
        hovered = under;
        if (under) sendEnter(under, point);
    }
    if (under) sendMouse(under, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

void clickWidget(QWidget* widget) {
    // click() works wherever the button lies, even covered by another window, and does nothing
    // when the button is disabled.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    // mapToGlobal already gives Qt's coordinates, so the origin must not be added here.
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QPointer<QWidget> target = widget;
    sendMouse(target, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (target)
        sendMouse(target, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

std::optional<QString> setWidgetValue(QWidget* widget, const QString& value) {
    bool isNumber = false;
    // Parsed once for all the branches that take a number. QString reads it in the C locale, so
    // "1.5" means the same on each machine.
    const double number = value.toDouble(&isNumber);
    const auto needNumber = [&]() -> std::optional<QString> {
        return QStringLiteral("\"%1\" is no number").arg(value);
    };
    // Spin boxes, sliders and the index of a choice hold an int; a number beyond it is refused, not
    // converted (which would be undefined).
    const bool fitsInt = isNumber && number > std::numeric_limits<int>::min() - 0.5 &&
                         number < std::numeric_limits<int>::max() + 0.5;
    // Picks the message: "abc" is no number at all, while "1e12" is a number that an int cannot
    // hold.
    const auto needWholeNumber = [&]() -> std::optional<QString> {
        if (!isNumber) return needNumber();
        return QStringLiteral("\"%1\" is out of the widget's range").arg(value);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const auto checked = parseBool(value);
        if (!button->isCheckable()) return QStringLiteral("the button cannot be checked; use ui click");
        if (!checked) return QStringLiteral("expected true or false, got \"%1\"").arg(value);
        // A click, so that the button's own signals (toggled, clicked) fire as for a user.
        if (button->isChecked() != *checked) button->click();
        return std::nullopt;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        if (!fitsInt) return needWholeNumber();
        // The halves in fitsInt leave room for this rounding: 2147483647.4 passes and becomes the
        // largest int, 2147483647.5 is refused. setValue then clamps to the box's own minimum and
        // maximum without a message.
        spin->setValue(static_cast<int>(std::lround(number)));
        return std::nullopt;
    }
    if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(widget)) {
        if (!isNumber) return needNumber();
        if (!std::isfinite(number)) return needWholeNumber();
        doubleSpin->setValue(number);
        return std::nullopt;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        if (!fitsInt) return needWholeNumber();
        slider->setValue(static_cast<int>(std::lround(number)));
        return std::nullopt;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Text goes before index. With the items "10", "20" and "30", the value "10" picks the
        // first item, while "2" matches no text and picks the third.
        int index = combo->findText(value);
        if (index < 0 && fitsInt) index = static_cast<int>(number);
        // Also catches an empty list, and a text that is neither an item nor a number, since the
        // index is then still -1.
        if (index < 0 || index >= combo->count()) return QStringLiteral("no item \"%1\"").arg(value);
        combo->setCurrentIndex(index);
        return std::nullopt;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        // setText does not emit editingFinished, which Qt ties to Return and the loss of focus;
        // handlers that wait for it would miss the new value.
        Q_EMIT edit->editingFinished();
        return std::nullopt;
    }
    const QMetaProperty user = widget->metaObject()->userProperty();
    if (!user.isValid() || !user.isWritable()) {
        return QStringLiteral("a %1 has no value to set")
            .arg(QString::fromLatin1(widget->metaObject()->className()));
    }
    QVariant converted = value;
    // Booleans are parsed by hand because QVariant turns almost any non-empty text into true:
    // "off" would switch the control on.
    if (user.metaType().id() == QMetaType::Bool) {
        const auto flag = parseBool(value);
        if (!flag) return QStringLiteral("expected true or false, got \"%1\"").arg(value);
        converted = *flag;
    } else if (!converted.convert(user.metaType())) {
        return QStringLiteral("\"%1\" does not fit the widget's %2")
            .arg(value, QString::fromLatin1(user.name()));
    }
    if (!user.write(widget, converted)) return QStringLiteral("the widget refused \"%1\"").arg(value);
    return std::nullopt;
}

void pressKey(QWidget* window, QString const& key) {
    // focusWidget is the child that last took the focus within this window, even while another
    // window is active, so typing does not depend on which window the system has activated.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QPointer<QWidget> guard = target;
    const int code = qtKey(key);
    const QString text = keyText(key);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    // The press may delete the widget, as Escape in a dialog can; no release is sent then.
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

bool dragBetween(QWidget* source, QPointF from, QWidget* target, QPointF to) {
    QWidget* carrier = payloadCarrier(deepestAt(source, toQtGlobal(from)));
    if (!carrier) return false;
    // Lives only as long as this call. The events are handled before sendEvent returns, so a
    // receiver may read the data but must not keep the pointer.
    QMimeData data;
    data.setText(carrier->property("dragText").toString());
    // From here on the answer is true even if nobody takes the drop: a payload was found, and a
    // drag may end outside the windows or on a widget that refuses it.
    if (!target) return true;
    const QPoint point = toQtGlobal(to);
    QPointer<QWidget> receiver = deepestAt(target, point);
    // The events go to the nearest widget that accepts drops, as Qt's own drag would.
    while (receiver && !receiver->acceptDrops() && !receiver->isWindow()) receiver = receiver->parentWidget();
    if (!receiver || !receiver->acceptDrops()) return true;
    const QPoint local = receiver->mapFromGlobal(point);
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    // A widget that does not accept the enter gets neither move nor drop. The handler may also
    // have deleted the receiver.
    if (!receiver || !enter.isAccepted()) return true;
    QDragMoveEvent move(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    if (!receiver) return true;
    // The drop comes as the button is let go, hence NoButton where the enter and move have the
    // left one held.
    QDropEvent drop(QPointF(local), actions, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    return true;
}

QByteArray describeWindow(const QString& objectName) {
    QWidget* window = windowNamed(objectName);
    QJsonObject out;
    // windowNamed may fall back on a hidden window, so visibility is checked here as well.
    if (!window || !window->isVisible()) {
        out[QStringLiteral("visible")] = false;
        return QJsonDocument(out).toJson(QJsonDocument::Compact);
    }
    out[QStringLiteral("visible")] = true;
    out[QStringLiteral("name")] = objectName;
    out[QStringLiteral("title")] = window->windowTitle();
    // The reverse of toQtGlobal: with an origin of (100, 50) a frame at (120, 80) is written as
    // 20, 30. A panel's shadow margins stay in, although windowAt leaves them out.
    const QRect frame = window->frameGeometry().translated(-origin);
    out[QStringLiteral("frame")] = QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()};
    QJsonArray widgets;
    collectNamed(window, window, widgets);
    out[QStringLiteral("widgets")] = widgets;
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

}  // namespace platform::desktop::scriptWidgets
