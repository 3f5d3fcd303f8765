#pragma once
// An on/off switch: a capsule track with a round knob that slides over 0.15 s. Checkable, so scripts
// set it with true or false and `toggled` reports every change. An optional title stands before it.

#include <QAbstractButton>
#include <QVariantAnimation>

namespace platform::ui {

class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    explicit Switch(const QString& title, QWidget* parent = nullptr);

    static constexpr double trackWidth = 38;
    static constexpr double trackHeight = 22;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the knob stands, from 0 (off) to 1 (on); follows the checked state, animated.
    double knobPosition() const { return knob; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QRectF trackRect() const;
    void slideTo(bool on);
    double knob = 0;
    QVariantAnimation slide;
};

}  // namespace platform::ui
