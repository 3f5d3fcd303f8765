// The panel in each tile style on the light desktop, compared with reference pictures.

#include "support/PanelScreenshots.h"

INSTANTIATE_PANEL_SCREENSHOTS(false, "light")
