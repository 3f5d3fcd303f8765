#pragma once
// One row of a grouped form (the General and Language tabs): its label at the leading edge, wrapping
// when the width is short, and its control at the trailing edge; an optional note below the label, in
// the label's column.

#include <QWidget>

class TextLabel;
class QHBoxLayout;
class QVBoxLayout;

class FormRow : public QWidget {
    Q_OBJECT
public:
    // The row takes `control` (which may be null: a row of text only).
    explicit FormRow(QWidget* control, QWidget* parent = nullptr);

    void setLabel(const QString& text);
    QString label() const;
    TextLabel* labelView() const { return title; }
    QHBoxLayout* line() const { return top; }
    QWidget* control() const { return trailing; }

    // A note in the caption style under the row's label; shown only while it has a text.
    void setNote(const QString& text);
    QString note() const;

private:
    QHBoxLayout* top;
    QVBoxLayout* leading;
    TextLabel* title;
    TextLabel* noteView = nullptr;
    QWidget* trailing;
};
