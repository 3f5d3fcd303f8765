#pragma once
// The UI font (Inter, with DejaVu Sans and WenQuanYi Micro Hei as fallbacks) at a size in points with
// a weight and a design, the system text styles as one table, and text drawing that honours the rounded
// design.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPointF;
class QRectF;

namespace platform::ui {

enum class FontWeight { regular, medium, semibold, bold };
enum class FontDesign { standard, rounded };

struct UiFont {
    double size = 13;  // points
    FontWeight weight = FontWeight::regular;
    FontDesign design = FontDesign::standard;
    double tracking = 0;  // extra space between letters, in points

    QFont font() const;
    bool operator==(const UiFont&) const = default;
};

enum class TextStyle { headline, body, callout, subheadline, footnote, caption, caption2 };

struct TextStyleSpec {
    TextStyle style;
    const char* name;
    double size;
    FontWeight weight;
};

// Every text style with its size and weight, in the order of the enumeration.
const TextStyleSpec* textStyles(int* count);
UiFont textStyle(TextStyle style);

// Qt's font for the UI font at `points` (one point is one pixel of the window, as in the desktop's
// coordinates), with hinting off so that pictures do not depend on the screen.
QFont uiFont(double points, FontWeight weight = FontWeight::regular,
             FontDesign design = FontDesign::standard);

// The family the UI font resolves to ("Inter" where it is installed).
QString uiFontFamily();
// The families the UI font draws with, in order: a character the first one lacks is drawn in the next
// that has it (right-to-left scripts in DejaVu Sans; Japanese, Korean and Chinese in WenQuanYi Micro Hei).
const QStringList& uiFontFamilies();

// Draws one line of text with its baseline at `baseline`. The rounded design softens the glyphs' corners
// by stroking their outlines with round joins.
void drawText(QPainter& painter, const QPointF& baseline, const QString& text, const UiFont& font,
              const QColor& color);
// Width and line height of one line of text.
double textWidth(const QString& text, const UiFont& font);
double lineHeight(const UiFont& font);
double ascent(const UiFont& font);

}  // namespace platform::ui
