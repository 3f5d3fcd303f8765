/*
 * Shows a band around a control by keeping a separate drawing widget over it in an outer host
 * widget. Focus, geometry and visibility events come in through eventFilter, key changes through
 * signals of the window's registration, and both lead to follow, which decides afresh whether the
 * ring shows, picks the host and places the drawing widget there. The ring object is the control's
 * child but the drawing widget is the host's, so either can go first; the QPointer members allow
 * for that.
 */
#include "platform/ui/FocusRing.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/WindowRegistration.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace platform::ui {

namespace {

constexpr double kCornerRadius = 5;
// Room around the control for the band and its anti-aliased edge.
const int kMargin = static_cast<int>(std::ceil(FocusRing::thickness)) + 1;

// The ring's drawing: the band between the shape and `thickness` outside it. The widget takes no
// input, so clicks reach what lies under it.
class RingView : public QWidget {
public:
    // The host owns the view as its parent, but each paint reads `ring`; the ring's destructor
    // therefore deletes the view, so that the pointer never outlives its target.
    RingView(const FocusRing* ring, QWidget* host) : QWidget(host), ring(ring) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The view starts kMargin to the left of and above the control. With a thickness of 3 the
        // margin is 4, so the control's origin lies at (4, 4) here.
        const QPainterPath shape = ring->shape().translated(kMargin, kMargin);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only outside the shape: the control itself stays as it draws itself.
        QPainterPath outside;
        // Under the odd-even rule a point inside both the rectangle and the shape counts twice and
        // drops out, which leaves only the area around the shape.
        outside.addRect(QRectF(rect()));
        outside.addPath(shape);
        outside.setFillRule(Qt::OddEvenFill);
        painter.setClipPath(outside);
        const Appearance appearance = currentAppearance();
        // Stronger on a dark background, where the same opacity looks dim.
        const double opacity = appearance == Appearance::dark ? 0.7 : 0.55;
        // The pen is centred on the outline: 6 wide, it covers 3 on either side, and the clip
        // removes the inner half.
        painter.strokePath(shape, QPen(withOpacity(systemColor(SystemColor::blue, appearance), opacity),
                                       2 * FocusRing::thickness));
    }

private:
    const FocusRing* ring;
};

// The scroll view's page that holds `widget`, if one does.
QWidget* scrolledPage(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* viewport = w->parentWidget();
        auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        // The test against viewport() passes over other children of a scroll area, such as its
        // scroll bars' containers.
        if (area && area->viewport() == viewport) return w;
    }
    return nullptr;
}

WindowRegistration* registrationOf(const QWidget* window) {
    // Direct children only, so that a registration deeper in the tree is not taken for this
    // window's.
    return window->findChild<WindowRegistration*>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget* ringHost(QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (!parent) return nullptr;
    // The search starts at the parent, so a control that is itself a scroll view's page does not
    // become its own host.
    if (QWidget* page = scrolledPage(parent)) return page;
    return control->window() == control ? nullptr : control->window();
}

}  // namespace

FocusRing* FocusRing::attach(QWidget* control, Shape shape) {
    if (FocusRing* ring = of(control)) {
        ring->controlShape = std::move(shape);
        ring->reshape();
        return ring;
    }
    return new FocusRing(control, std::move(shape));
}

FocusRing* FocusRing::of(const QWidget* control) {
    return control ? control->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FocusRing::FocusRing(QWidget* control, Shape shape)
    : QObject(control), control(control), controlShape(std::move(shape)) {
    control->installEventFilter(this);
}

FocusRing::~FocusRing() {
    for (const QPointer<QWidget>& ancestor : watched) {
        if (ancestor) ancestor->removeEventFilter(this);
    }
    // Its parent is the host, so deleting the ring alone would leave it on screen.
    delete ringView;
}

bool FocusRing::controlHasFocus() const {
    const QWidget* window = control->window();
    // A window remembers its focus widget while it is inactive, so this test alone does not prove
    // keyboard focus; the key status below completes it.
    if (window == control || window->focusWidget() != control || !control->isVisible()) return false;
    // The desktop keeps which of the program's windows is key; a window it does not know is key while
    // the toolkit has it active.
    if (const WindowRegistration* registration = registrationOf(window)) return registration->isKey();
    return window->isActiveWindow();
}

void FocusRing::followWindow() {
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    // The handle is compared too, because a window can get its native handle after the first call.
    // Returning when both are unchanged keeps the connections from piling up.
    if (window == followedWindow && handle == followedHandle) return;
    for (const QMetaObject::Connection& connection : windowConnections) disconnect(connection);
    windowConnections.clear();
    followedWindow = window;
    followedHandle = handle;
    if (window == control) return;
    // The focus moves inside a window that is not the toolkit's active one without focus events; its
    // handle still tells.
    if (handle)
        windowConnections.push_back(connect(handle, &QWindow::focusObjectChanged, this, &FocusRing::follow));
    if (WindowRegistration* registration = registrationOf(window)) {
        windowConnections.push_back(
            connect(registration, &WindowRegistration::becameKey, this, &FocusRing::follow));
        windowConnections.push_back(
            connect(registration, &WindowRegistration::resignedKey, this, &FocusRing::follow));
    }
}

QPainterPath FocusRing::shape() const {
    if (controlShape) return controlShape();
    return continuousRoundedRect(QRectF(control->rect()), kCornerRadius);
}

bool FocusRing::isShown() const { return ringView && ringView->isVisible(); }

void FocusRing::reshape() {
    if (ringView) ringView->update();
}

void FocusRing::watch(QWidget* host) {
    for (const QPointer<QWidget>& ancestor : watched) {
        if (ancestor) ancestor->removeEventFilter(this);
    }
    watched.clear();
    // Neither end is included: the control has had the filter since construction, and the view
    // moves along with its host.
    for (QWidget* w = control->parentWidget(); w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched.emplace_back(w);
    }
}

void FocusRing::follow() {
    followWindow();
    QWidget* host = controlHasFocus() ? ringHost(control) : nullptr;
    if (!host) {
        if (ringView) ringView->hide();
        return;
    }
    // Emitted only on the change from hidden to shown, and before the position is computed, so a
    // move of the control made by a directly connected slot is already counted below.
    if (!isShown()) Q_EMIT entered();
    if (!ringView) ringView = new RingView(this, host);
    // Changing the parent hides a widget; the show() below brings it back.
    if (ringView->parentWidget() != host) ringView->setParent(host);
    watch(host);
    const QRect bounds(control->mapTo(host, QPoint()), control->size());
    // A control of 100 by 22 at (20, 30) gives a view of 108 by 30 at (16, 26).
    ringView->setGeometry(bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    ringView->raise();
    ringView->show();
    ringView->update();
}

bool FocusRing::eventFilter(QObject* object, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
            // The control's own events can make the ring appear; an ancestor's matter only while
            // there is a visible ring to move or hide.
            if (object == control || isShown()) follow();
            break;
        default:
            break;
    }
    return QObject::eventFilter(object, event);
}

}  // namespace platform::ui
