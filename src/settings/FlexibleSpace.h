#pragma once
// A flexible space in a row of views: it takes what the row leaves over, but never less than its
// minimum, with the row's spacing on either side of it as between any two views. (A box layout puts
// its spacing only between widgets, so the spacing after the space is counted into it.)

class QBoxLayout;

// The view framework's default least length of a flexible space.
inline constexpr int defaultSpacerMinimum = 8;

void addFlexibleSpace(QBoxLayout* line, int minimum = defaultSpacerMinimum);
