#include "platform/ui/FloatingPanel.h"

#include "platform/ui/Shapes.h"
#include "platform/ui/WindowSystem.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace platform::ui {

FloatingPanel::FloatingPanel(const QString& name, OwnWindowKind kind, int level)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      fadeAnimation(this, "alphaValue"),
      frameAnimation(this, "animatedFrame") {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    registration = new WindowRegistration(this, kind, level, true);
    connect(registration, &WindowRegistration::resignedKey, this, &FloatingPanel::didResignKey);
    connect(registration, &WindowRegistration::becameKey, this, &FloatingPanel::didBecomeKey);
}

FloatingPanel::~FloatingPanel() {
    // Unregistered before the widget hides itself on the way out, which would report a lost key status
    // to a panel that is already half gone.
    delete registration;
}

void FloatingPanel::setContentView(QWidget* view) {
    if (content == view) return;
    if (content) {
        content->hide();
        content->deleteLater();
    }
    content = view;
    if (!view) return;
    view->setParent(this);
    view->setGeometry(
        QRect(QPoint(0, 0), geometry::globalToToolkit(geometry::screenToGlobal(screenFrame)).size()));
    view->show();
}

void FloatingPanel::resizeEvent(QResizeEvent*) {
    if (content) content->setGeometry(rect());
    updateShape();
}

void FloatingPanel::setCornerRadius(double radius) {
    cornerRadius = std::max(0.0, radius);
    updateShape();
}

void FloatingPanel::updateShape() {
    if (cornerRadius <= 0) {
        clearMask();
        return;
    }
    fitWindowToShape(this, continuousRoundedRect(QRectF(rect()), cornerRadius));
}

QRectF FloatingPanel::frame() const {
    return geometry::globalToScreen(geometry::toolkitToGlobal(geometry()));
}

void FloatingPanel::setFrame(const QRectF& frame) {
    frameAnimation.stop();
    applyFrame(frame);
}

void FloatingPanel::applyFrame(const QRectF& frame) {
    screenFrame = frame;
    const QRectF global = geometry::screenToGlobal(frame);
    setGeometry(geometry::globalToToolkit(global));
    registration->setGlobalFrame(global);
    // The content follows at once, also while the window is hidden or its geometry is still on its way.
    if (content) content->setGeometry(QRect(QPoint(0, 0), geometry::globalToToolkit(global).size()));
}

void FloatingPanel::setFrameOrigin(const QPointF& origin) {
    // In screen coordinates the origin is the bottom left corner.
    setFrame(QRectF(origin, frame().size()));
}

void FloatingPanel::setContentSize(const QSizeF& size) {
    // The bottom left corner stays where it is, as a window's origin does.
    const QRectF f = frame();
    setFrame(QRectF(f.x(), f.y(), size.width(), size.height()));
}

void FloatingPanel::setAlphaValue(double value) {
    alpha = std::clamp(value, 0.0, 1.0);
    if (toolkitHasWindowEffects()) setWindowOpacity(alpha);
}

void FloatingPanel::fadeTo(double target, double seconds, QEasingCurve curve) {
    fadeAnimation.stop();
    fadeAnimation.setDuration(static_cast<int>(std::lround(seconds * 1000)));
    fadeAnimation.setEasingCurve(curve);
    fadeAnimation.setStartValue(alpha);
    fadeAnimation.setEndValue(std::clamp(target, 0.0, 1.0));
    fadeAnimation.start();
}

void FloatingPanel::animateFrame(const QRectF& target, double seconds, QEasingCurve curve) {
    frameAnimation.stop();
    frameAnimation.setDuration(static_cast<int>(std::lround(seconds * 1000)));
    frameAnimation.setEasingCurve(curve);
    frameAnimation.setStartValue(frame());
    frameAnimation.setEndValue(target);
    frameAnimation.start();
}

bool FloatingPanel::isAnimatingFrame() const { return frameAnimation.state() == QAbstractAnimation::Running; }

void FloatingPanel::makeKeyAndOrderFront() {
    show();
    if (toolkitHasWindowEffects()) raise();
    registration->makeKey();
}

void FloatingPanel::orderOut() {
    fadeAnimation.stop();
    hide();
}

bool FloatingPanel::isKeyWindow() const { return isVisible() && registration->isKey(); }

}  // namespace platform::ui

namespace platform::ui {

void FloatingPanel::setDescription(std::function<QJsonObject()> describer) {
    describe = std::move(describer);
}

QJsonObject FloatingPanel::scriptDescription() const {
    QJsonObject out;
    out[QStringLiteral("visible")] = isVisible();
    if (!isVisible()) return out;
    const QRectF f = registration->globalFrame();
    out[QStringLiteral("frame")] = QJsonArray{f.x(), f.y(), f.width(), f.height()};
    if (describe) {
        const QJsonObject more = describe();
        for (auto it = more.begin(); it != more.end(); ++it) out[it.key()] = it.value();
    }
    return out;
}

}  // namespace platform::ui
