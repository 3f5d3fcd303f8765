/*
 * Sets a label's horizontal alignment from its layout direction once at the call, and again from
 * an event filter when the direction changes or the label is polished.
 */
#include "settings/LeadingAlignment.h"

#include <QEvent>
#include <QLabel>

namespace settingsLook {

namespace {

void apply(QLabel* label) {
    const Qt::Alignment current = label->alignment();
    if (current & (Qt::AlignHCenter | Qt::AlignJustify)) return;
    const Qt::Alignment edge = label->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute keeps Qt from mirroring the chosen side again in a right-to-left label; the
    // vertical part is carried over.
    const Qt::Alignment wanted = Qt::AlignAbsolute | edge | (current & Qt::AlignVertical_Mask);
    if (current != wanted) label->setAlignment(wanted);
}

class LeadingAligner : public QObject {
public:
    // The label owns its filter as a child, so both are destroyed together.
    explicit LeadingAligner(QLabel* label) : QObject(label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::Polish)
            apply(static_cast<QLabel*>(watched));
        return false;
    }
};

}  // namespace

void alignToLeadingEdge(QLabel* label) {
    new LeadingAligner(label);
    apply(label);
}

}  // namespace settingsLook
