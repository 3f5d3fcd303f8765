#pragma once
// One row of a settings card: an icon in a frame 22 wide and 18 high, the row's title, a spacer and a
// trailing control, with 7 points of padding above and below. The title either stays on one line
// (cut at its tail) or wraps.

#include "platform/ui/ElidingLabel.h"

#include <QWidget>

class SymbolView;
class TextLabel;

class SettingsRow : public QWidget {
    Q_OBJECT
public:
    enum class Title { oneLine, wraps };

    // `spacerMinimum` is the least space between the title and the control.
    SettingsRow(Title title, int spacerMinimum, QWidget* trailing, QWidget* parent = nullptr);

    SymbolView* icon() const { return iconView; }
    void setTitle(const QString& text);
    QString title() const;
    QWidget* trailing() const { return control; }

    static constexpr QSize iconFrame{22, 18};
    // The point size of the symbols the rows show in that frame.
    static constexpr double symbolSize = 13;

private:
    SymbolView* iconView;
    platform::ui::ElidingLabel* oneLine = nullptr;
    TextLabel* wrapping = nullptr;
    QWidget* control;
};
