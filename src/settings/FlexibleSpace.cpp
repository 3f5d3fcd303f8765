/*
 * Pairs a fixed gap with a stretch that takes leftover width.
 */
#include "settings/FlexibleSpace.h"

#include <QBoxLayout>

#include <algorithm>

void addFlexibleSpace(QBoxLayout* line, int minimum) {
    line->addSpacing(minimum + std::max(0, line->spacing()));
    line->addStretch(1);
}
