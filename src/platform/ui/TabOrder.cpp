/*
 * Walks a widget's layouts depth first, collecting the widgets that accept Tab focus, then chains
 * each to the next. The root itself is not collected, and a widget comes before those in its own
 * layout.
 */
#include "platform/ui/TabOrder.h"

#include <QLayout>
#include <QWidget>

#include <vector>

namespace platform::ui {

namespace {

void collect(QLayout* layout, std::vector<QWidget*>& stops);

void collect(QWidget* widget, std::vector<QWidget*>& stops) {
    if (widget->focusPolicy() & Qt::TabFocus) stops.push_back(widget);
    if (QLayout* own = widget->layout()) collect(own, stops);
}

void collect(QLayout* layout, std::vector<QWidget*>& stops) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            collect(widget, stops);
        } else if (QLayout* inner = item->layout()) {
            // Spacers are neither widget nor layout and fall through both branches.
            collect(inner, stops);
        }
    }
}

}  // namespace

void orderTabStops(QWidget* root) {
    std::vector<QWidget*> stops;
    if (QLayout* layout = root->layout()) collect(layout, stops);
    for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace platform::ui
