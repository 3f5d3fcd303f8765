#pragma once
// The keyboard focus ring of a control: a band of the accent colour around the control's shape, outside
// its bounds. A widget of its own draws it, just above the control, in the nearest ancestor that scrolls
// with the control (a scroll view's page) or else the control's window, so that neither the control's
// rectangle nor its row cuts it; the ring follows the control's place and shows while the control has
// the keyboard focus: while it is its window's focus widget and the window is the key window.

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <vector>

namespace platform::ui {

class FocusRing : public QObject {
    Q_OBJECT
public:
    // The control's shape in its own coordinates.
    using Shape = std::function<QPainterPath()>;

    // How far the band reaches out from the shape.
    static constexpr double thickness = 3;

    // Gives `control` a ring around `shape` (a rounded rectangle of the control's bounds when none is
    // given); the ring lives as the control's child. A second call only changes the shape.
    static FocusRing* attach(QWidget* control, Shape shape = {});
    // The control's ring, if it has one.
    static FocusRing* of(const QWidget* control);

    // Whether the ring is on screen now.
    bool isShown() const;
    // The ring's drawing widget while it has one.
    QWidget* view() const { return ringView; }
    // Draws the ring again after the control's shape changed (the control's size is followed anyway).
    void reshape();

    // The shape the ring surrounds, in the control's coordinates.
    QPainterPath shape() const;

Q_SIGNALS:
    // The control has just taken the keyboard focus; the ring shows from now on.
    void entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing(QWidget* control, Shape shape);
    ~FocusRing() override;
    // The control is its window's focus widget and the window is the key window.
    bool controlHasFocus() const;
    void follow();
    void followWindow();
    void watch(QWidget* host);
    QWidget* control;
    Shape controlShape;
    QPointer<QWidget> ringView;
    // The window whose focus and key status the ring follows.
    QPointer<QWidget> followedWindow;
    QPointer<QWindow> followedHandle;
    std::vector<QMetaObject::Connection> windowConnections;
    // The control's ancestors below the ring's host: their moves move the control in the host.
    std::vector<QPointer<QWidget>> watched;
};

}  // namespace platform::ui
