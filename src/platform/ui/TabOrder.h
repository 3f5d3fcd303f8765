#pragma once
// Tab's path through a view: the stops in the order of the view's layouts, top to bottom in a column
// and from the leading to the trailing edge in a row, whatever order the widgets were made in.

class QWidget;

namespace platform::ui {

// Puts the widgets under `root` that Tab reaches in the order of `root`'s layouts, nested layouts
// and the layouts of the widgets in them. Widgets outside every layout keep their place.
void orderTabStops(QWidget* root);

}  // namespace platform::ui
