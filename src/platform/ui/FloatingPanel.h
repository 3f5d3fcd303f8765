#pragma once
// A floating, borderless panel window: it stands above normal windows at its level, can become the key
// window without activating the application (the desktop keeps key status, and the panel says when it
// loses it), fades its opacity and animates its frame. Frames are in screen coordinates (origin at the
// bottom left of the main display, y up). Its content view fills its frame; the content's rounded
// corners show the desktop behind them.
//
// It casts a shadow. A compositing manager is asked for its own; where nobody draws one, the window
// reaches beyond its frame by the shadow's margin and draws the shadow there itself. Without a
// compositing manager, where transparent parts would show black, it also draws what the screen showed
// behind it before it appeared (and before it grew), and is cut to its shape with the shadow. The frame,
// the desktop's record of the window and its clicks stay those of the visible panel; a press on the
// shadow is a press elsewhere, and takes key status from the panel.

#include "platform/api/OwnWindows.h"
#include "platform/ui/WindowRegistration.h"

#include <QEasingCurve>
#include <QImage>
#include <QJsonObject>
#include <QMargins>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace platform::ui {

class FloatingPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alphaValue READ alphaValue WRITE setAlphaValue)
    Q_PROPERTY(QRectF animatedFrame READ frame WRITE applyFrame)
public:
    // `name` is the window's object name and its name in the desktop's window list.
    FloatingPanel(const QString& name, OwnWindowKind kind, int level);
    ~FloatingPanel() override;

    // The content view, which the panel owns; a new one replaces (and deletes) the previous one.
    void setContentView(QWidget* content);
    QWidget* contentView() const { return content; }

    QRectF frame() const;
    // Places the window at once; a frame animation still running stops.
    void setFrame(const QRectF& frame);
    void setFrameOrigin(const QPointF& origin);
    void setContentSize(const QSizeF& size);

    // The corner radius of the content's rounded background: where the window system cannot show a
    // transparent corner, the window is cut to that shape instead.
    void setCornerRadius(double radius);

    double alphaValue() const { return alpha; }
    void setAlphaValue(double value);

    // Animations run on the toolkit's animation clock (virtual time in tests); a new one replaces a
    // running one of the same kind.
    void fadeTo(double alpha, double seconds, QEasingCurve curve = QEasingCurve::OutCubic);
    void animateFrame(const QRectF& frame, double seconds, QEasingCurve curve = QEasingCurve::OutCubic);
    bool isAnimatingFrame() const;

    // Orders the panel in front and makes it key (it can become key; the application stays inactive).
    void makeKeyAndOrderFront();
    void orderOut();
    bool isKeyWindow() const;

    quint32 windowNumber() const { return registration->number(); }

    // How far the window reaches beyond its frame on each side (none where the window system draws the
    // shadow).
    QMargins shadowMargins() const { return margins; }

    // What a desktop script's dump of this window shows besides "visible" and "frame" (global
    // coordinates), asked for at each dump while the window is visible.
    void setDescription(std::function<QJsonObject()> describe);
    Q_INVOKABLE QJsonObject scriptDescription() const;

Q_SIGNALS:
    void didResignKey();
    void didBecomeKey();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyFrame(const QRectF& frame);
    void updateShape();
    // The frame in the window's own coordinates.
    QRect visibleRect() const;
    // Keeps what the screen shows behind `area` (toolkit coordinates): anew while the window is hidden,
    // else only where it is about to reach for the first time.
    void captureBackdrop(const QRect& area);
    QPointer<QWidget> content;
    QMargins margins;
    QImage backdrop;
    QRect backdropArea;
    WindowRegistration* registration;
    std::function<QJsonObject()> describe;
    double alpha = 1.0;
    double cornerRadius = 0;
    // The frame as last set: a toolkit window may take its new geometry only later.
    QRectF screenFrame;
    QPropertyAnimation fadeAnimation;
    QPropertyAnimation frameAnimation;
};

}  // namespace platform::ui
