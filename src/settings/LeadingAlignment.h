#pragma once
// Keeps a label's text at the leading edge of its layout direction (the right edge when right to
// left), whatever the text's own direction: an English text in a right-to-left view starts at the
// right, as every view of a mirrored window does. A centred label is left alone.

class QLabel;

namespace settingsLook {

void alignToLeadingEdge(QLabel* label);

}  // namespace settingsLook
