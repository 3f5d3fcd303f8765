#pragma once
// The platform's standard group box without a title: a rounded, faintly filled and bordered box around
// a column of content.

#include <QWidget>

class QVBoxLayout;

class SettingsGroupBox : public QWidget {
    Q_OBJECT
public:
    // `padding` is the space between the box's edge and its content.
    explicit SettingsGroupBox(int padding, int spacing, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column;
};
