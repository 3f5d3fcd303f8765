#include "platform/ui/FloatingPanel.h"

#include "platform/ui/Shapes.h"
#include "platform/ui/WindowShadow.h"
#include "platform/ui/WindowSystem.h"

#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

Qt::WindowFlags panelFlags() {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    // The window draws its own shadow where the window system draws none.
    if (!windowSystemDrawsShadows()) flags |= Qt::NoDropShadowWindowHint;
    return flags;
}

// Where transparent parts of the window would show black, it paints what lies behind it itself.
bool needsBackdrop() { return toolkitHasWindowEffects() && !windowSystemComposites(); }

}  // namespace

FloatingPanel::FloatingPanel(const QString& name, OwnWindowKind kind, int level)
    : QWidget(nullptr, panelFlags()),
      margins(windowSystemDrawsShadows() ? QMargins() : windowShadowMargins()),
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
    view->setGeometry(QRect(QPoint(margins.left(), margins.top()),
                            geometry::globalToToolkit(geometry::screenToGlobal(screenFrame)).size()));
    view->show();
}

QRect FloatingPanel::visibleRect() const { return rect().marginsRemoved(margins); }

void FloatingPanel::resizeEvent(QResizeEvent*) {
    if (content) content->setGeometry(visibleRect());
    updateShape();
}

void FloatingPanel::setCornerRadius(double radius) {
    cornerRadius = std::max(0.0, radius);
    updateShape();
}

void FloatingPanel::updateShape() {
    const QRectF shape(visibleRect());
    if (!margins.isNull()) {
        fitWindowToShape(this, windowShadowExtent(shape, cornerRadius));
    } else if (cornerRadius > 0) {
        fitWindowToShape(this, continuousRoundedRect(shape, cornerRadius));
    } else {
        clearMask();
    }
}

void FloatingPanel::paintEvent(QPaintEvent*) {
    if (margins.isNull()) return;
    QPainter painter(this);
    if (!backdrop.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(backdropArea.topLeft() - geometry().topLeft(), backdrop);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    paintWindowShadow(painter, QRectF(visibleRect()), cornerRadius);
}

void FloatingPanel::mousePressEvent(QMouseEvent* event) {
    // The content takes every press on the panel itself; what reaches the window lies on its shadow.
    if (!visibleRect().contains(event->position().toPoint())) {
        registration->resignKey();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FloatingPanel::captureBackdrop(const QRect& area) {
    if (!needsBackdrop()) return;
    if (!isVisible()) {
        backdrop = screenContents(area);
        backdropArea = backdrop.isNull() ? QRect() : area;
        return;
    }
    // A shown window is on the screen itself: only what lies beyond it can be taken.
    if (backdrop.isNull() || backdropArea.contains(area)) return;
    // The window lies inside what is kept: what it reaches beyond that is not covered by it yet.
    const QRect grown = backdropArea.united(area);
    QImage combined(grown.size(), QImage::Format_ARGB32_Premultiplied);
    combined.fill(Qt::black);
    QPainter painter(&combined);
    painter.drawImage(backdropArea.topLeft() - grown.topLeft(), backdrop);
    for (const QRect& part : QRegion(grown).subtracted(QRegion(backdropArea))) {
        const QImage shown = screenContents(part);
        if (!shown.isNull()) painter.drawImage(part.topLeft() - grown.topLeft(), shown);
    }
    painter.end();
    backdrop = std::move(combined);
    backdropArea = grown;
}

QRectF FloatingPanel::frame() const {
    return geometry::globalToScreen(geometry::toolkitToGlobal(geometry().marginsRemoved(margins)));
}

void FloatingPanel::setFrame(const QRectF& frame) {
    // A running animation would overwrite the new frame at its next step. The animatedFrame
    // property writes through applyFrame() instead, because this stop would end an animation at
    // its own first step.
    frameAnimation.stop();
    applyFrame(frame);
}

void FloatingPanel::applyFrame(const QRectF& frame) {
    screenFrame = frame;
    const QRectF global = geometry::screenToGlobal(frame);
    const QRect visible = geometry::globalToToolkit(global);
    const QRect window = visible.marginsAdded(margins);
    if (isVisible()) captureBackdrop(window);
    setGeometry(window);
    registration->setGlobalFrame(global);
    // The content follows at once, also while the window is hidden or its geometry is still on its way.
    if (content) content->setGeometry(QRect(QPoint(margins.left(), margins.top()), visible.size()));
}

void FloatingPanel::setFrameOrigin(const QPointF& origin) {
    // In screen coordinates the origin is the bottom left corner.
    setFrame(QRectF(origin, frame().size()));
}

void FloatingPanel::setContentSize(const QSizeF& size) {
    // The bottom left corner stays where it is, as a window's origin does.
    const QRectF f = frame();
    // With y pointing up, the panel grows at its top: (100, 200) at 300 x 150 set to 300 x 250
    // keeps its origin, and its top edge moves from 350 to 450.
    setFrame(QRectF(f.x(), f.y(), size.width(), size.height()));
}

void FloatingPanel::setAlphaValue(double value) {
    // Stored even where the toolkit has no window effects, so alphaValue() and fades count the
    // same way there.
    alpha = std::clamp(value, 0.0, 1.0);
    if (toolkitHasWindowEffects()) setWindowOpacity(alpha);
}

void FloatingPanel::fadeTo(double target, double seconds, QEasingCurve curve) {
    fadeAnimation.stop();
    fadeAnimation.setDuration(static_cast<int>(std::lround(seconds * 1000)));
    fadeAnimation.setEasingCurve(curve);
    // Starts at the opacity reached so far: a fade replaced at 0.4 goes on from 0.4 without a
    // jump.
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
    // Taken before the window covers it.
    if (!isVisible()) captureBackdrop(geometry());
    show();
    if (toolkitHasWindowEffects()) raise();
    registration->makeKey();
}

void FloatingPanel::orderOut() {
    fadeAnimation.stop();
    hide();
    backdrop = QImage();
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
        // Merged last, so a describer's key named "visible" or "frame" replaces the value set
        // above.
        for (auto it = more.begin(); it != more.end(); ++it) out[it.key()] = it.value();
    }
    return out;
}

}  // namespace platform::ui
