/*
 * Lays out a label column beside an optional control. The column has the stretch, so the control
 * keeps its own width at the trailing edge, and the note's label is made when a first text
 * arrives, then reused.
 */
#include "settings/FormRow.h"

#include "settings/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
constexpr int kVerticalPadding = 6;
constexpr int kMinimumLine = 22;
constexpr int kSpacing = 10;
}  // namespace

FormRow::FormRow(QWidget* control, QWidget* parent) : QWidget(parent), trailing(control) {
    top = new QHBoxLayout(this);
    top->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    top->setSpacing(kSpacing);
    // The label and its note share the leading column, so a long note wraps beside the control
    // rather than running under it.
    leading = new QVBoxLayout();
    leading->setSpacing(2);
    top->addLayout(leading, 1);
    title = new TextLabel(TextStyle::body, Foreground::primary, true, this);
    // With the padding of 6 above and below, a row is at least 22 + 12 = 34 high.
    title->setMinimumHeight(kMinimumLine);
    leading->addWidget(title);
    if (control) {
        // The row becomes the control's parent and deletes it with itself.
        control->setParent(this);
        top->addWidget(control, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FormRow::setLabel(const QString& text) { title->setShownText(text); }

QString FormRow::label() const { return title->text(); }

void FormRow::setNote(const QString& text) {
    if (!noteView) {
        if (text.isEmpty()) return;
        noteView = new TextLabel(TextStyle::caption, Foreground::secondary, true, this);
        leading->addWidget(noteView);
    }
    noteView->setShownText(text);
    noteView->setVisible(!text.isEmpty());
}

// `isHidden` looks at the note's own flag, so a note is still reported while the page itself is
// off screen; `isVisible` would lose it.
QString FormRow::note() const { return noteView && !noteView->isHidden() ? noteView->text() : QString(); }
