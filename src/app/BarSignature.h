#pragma once
// A short text summary of other applications' menu-bar windows: one entry per owner, "OWNER:COUNT",
// sorted by owner and joined by ",". Two scans with the same summary need no new recognition.

#include "engines/CaptureEngine.h"

#include <QString>

#include <vector>

namespace BarSignature {

// The program's own windows and the windows that no pass recognises ("Clock", "BentoBox-0", the
// names of one statistics tool) are neither counted nor recognised after a launch or a quit.
bool isSkipped(const CaptureEngine::Raw& record);

// The owners compare case-sensitively by their code units; a bar without a counted window gives "".
QString of(const std::vector<CaptureEngine::Raw>& records);

}  // namespace BarSignature
