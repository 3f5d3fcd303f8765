#pragma once
// A stepper: two small arrow buttons, one above the other, that raise or lower an integer value by a
// step within a closed range (the value never leaves it). Its arrow buttons are named after it
// ("NAME.increment", "NAME.decrement") so scripts can press them; `value` is its user property. Tab
// reaches it, its focus ring surrounds its frame, and the Up and Down keys step it.

#include <QAbstractButton>
#include <QRectF>
#include <QWidget>

namespace platform::ui {

class Stepper : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit Stepper(QWidget* parent = nullptr);

    int value() const { return current; }
    int minimum() const { return low; }
    int maximum() const { return high; }
    int step() const { return stride; }
    // The value is clamped into the range; a change emits `valueChanged`.
    void setValue(int value);
    void setRange(int minimum, int maximum);
    void setStep(int step);

    void stepUp();
    void stepDown();

    QAbstractButton* incrementButton() const { return up; }
    QAbstractButton* decrementButton() const { return down; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF frameRect() const;
    void updateButtons();
    int current = 0;
    int low = 0;
    int high = 100;
    int stride = 1;
    QAbstractButton* up;
    QAbstractButton* down;
};

}  // namespace platform::ui
