#pragma once
// A label of a system symbol followed by a text in one text style: the settings' help lines (wrapping,
// never cut) and the arrange overlay's legend. The symbol stands at the leading edge, level with the
// first line.

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"

#include <QWidget>

class SymbolView;
class TextLabel;

class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(const QString& symbol, platform::ui::TextStyle style, platform::ui::Foreground foreground,
                bool wraps, QWidget* parent = nullptr);

    void setShownText(const QString& text);
    QString text() const;
    QString symbolName() const { return symbol; }

private:
    QString symbol;
    SymbolView* icon;
    TextLabel* label;
};
