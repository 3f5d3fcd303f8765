#pragma once
// The named system colours in their light and dark variants, the primary colour and the foreground
// styles, following the desktop's appearance.

#include <QColor>

namespace platform::ui {

enum class Appearance { light, dark };

// The desktop's appearance; light while no desktop answers.
Appearance currentAppearance();

enum class SystemColor { blue, green, indigo, pink, gray, orange, purple, white };

QColor systemColor(SystemColor color, Appearance appearance);
QColor systemColor(SystemColor color);

// The primary colour: black in the light appearance, white in the dark one, at the given opacity.
QColor primaryColor(double opacity = 1.0);
QColor primaryColor(Appearance appearance, double opacity = 1.0);

// The hierarchical foreground styles drawn over the window's background.
enum class Foreground { primary, secondary, tertiary };
QColor foreground(Foreground style, Appearance appearance);
QColor foreground(Foreground style);

// An sRGB colour from components between 0 and 1.
QColor rgb(double red, double green, double blue, double opacity = 1.0);
// The colour at `opacity` times its own alpha.
QColor withOpacity(QColor color, double opacity);

}  // namespace platform::ui
