#pragma once
// A label for a text of the settings views: plain text (never rich text) in a text style or font and a
// foreground style, on one line or wrapping onto as many lines as its width needs. A disabled label
// draws in the tertiary style.

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"

#include <QLabel>

class TextLabel : public QLabel {
    Q_OBJECT
public:
    TextLabel(platform::ui::TextStyle style, platform::ui::Foreground foreground, bool wraps,
              QWidget* parent = nullptr);
    TextLabel(const platform::ui::UiFont& font, platform::ui::Foreground foreground, bool wraps,
              QWidget* parent = nullptr);

    // Sets the text only when it differs, so that a redraw with unchanged texts lays nothing out again.
    void setShownText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();
    platform::ui::Foreground style;
};
