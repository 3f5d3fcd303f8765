#pragma once
// A segmented picker whose every choice is the user's: a press of a segment, and a script setting its
// value (its user property), both report `activated`, so the page writes the choice in either case.
// A redraw that shows the stored choice uses `setSelection`, which reports nothing.

#include "platform/ui/SegmentedPicker.h"

class ChoicePicker : public platform::ui::SegmentedPicker {
    Q_OBJECT
    Q_PROPERTY(QString choice READ selection WRITE choose USER true)
public:
    using SegmentedPicker::SegmentedPicker;

    // Chooses the segment with that tag (or title) as a press of it would.
    void choose(const QString& tagOrTitle);
};
