#pragma once
// A one-line label for data: plain text (never rich text, no mnemonics), cut with an ellipsis at its
// tail when it does not fit. Its minimum width is zero, so layouts may narrow it.

#include "platform/ui/Fonts.h"

#include <QLabel>

namespace platform::ui {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setUiFont(const UiFont& font);
    void setColor(const QColor& color);

    // Whether the text is cut at the current width.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The text with every '&' doubled, for Qt widgets that read a single '&' as a mnemonic (buttons, menu
// items, tabs).
QString escapeMnemonic(const QString& text);

}  // namespace platform::ui
