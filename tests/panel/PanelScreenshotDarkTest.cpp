// The panel in each tile style on the dark desktop, compared with reference pictures.

#include "support/PanelScreenshots.h"

INSTANTIATE_PANEL_SCREENSHOTS(true, "dark")
