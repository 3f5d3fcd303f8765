#pragma once
// An on/off switch: a capsule track with a round knob. Checkable, so scripts set it with true or false
// and `toggled` reports every change. A press slides the knob over 0.15 s; a change the program makes
// (showing a stored value) puts it in place at once. An optional title stands before it. Tab reaches
// it, its focus ring surrounds the track, and Space or Return switches it.
// Two control sizes: the regular one of forms and the mini one of dense lists.

#include <QAbstractButton>
#include <QVariantAnimation>

namespace platform::ui {

class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    explicit Switch(const QString& title, QWidget* parent = nullptr);

    enum class ControlSize { regular, mini };

    static constexpr double trackWidth = 38;
    static constexpr double trackHeight = 22;
    static constexpr double miniTrackWidth = 26;
    static constexpr double miniTrackHeight = 15;

    void setControlSize(ControlSize size);
    ControlSize controlSize() const { return size; }
    // The track of the switch's control size.
    QSizeF trackSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the knob stands, from 0 (off) to 1 (on); follows the checked state, animated.
    double knobPosition() const { return knob; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QRectF trackRect() const;
    void moveKnob(bool on, bool animated);
    double knob = 0;
    // While a press of the user changes the state.
    bool pressed = false;
    ControlSize size = ControlSize::regular;
    QVariantAnimation slide;
};

}  // namespace platform::ui
