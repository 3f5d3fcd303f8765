#pragma once
// The lengths of the program's own status items in separator mode, from the zone flags. A separator of
// 10000 points pushes every item left of it out of the visible menu bar; at 10 points they come back;
// at 1 point it leaves the revealed items the room they need while a capture pass or a move runs.

namespace StatusBarLayout {

struct Zones {
    bool expanded = false;         // the hidden zone is shown
    bool revealingAlways = false;  // the always-hidden zone is shown
    bool arranging = false;        // arrange mode
    bool shrunk = false;           // a capture pass, an activation or a pin move is under way
};

struct Lengths {
    double chevron = 0;
    double hiddenSeparator = 0;
    double alwaysSeparator = 0;
};

Lengths lengths(const Zones& zones);

}  // namespace StatusBarLayout
