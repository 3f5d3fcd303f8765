/*
 * Sets up a plain-text label and keeps its text colour in step with its enabled state, at
 * construction and after each change of that state.
 */
#include "settings/TextLabel.h"

#include "settings/LeadingAlignment.h"

#include <QEvent>

using namespace platform::ui;

TextLabel::TextLabel(TextStyle textStyleName, Foreground foregroundStyle, bool wraps, QWidget* parent)
    : TextLabel(textStyle(textStyleName), foregroundStyle, wraps, parent) {}

TextLabel::TextLabel(const UiFont& font, Foreground foregroundStyle, bool wraps, QWidget* parent)
    : QLabel(parent), style(foregroundStyle) {
    setTextFormat(Qt::PlainText);
    setFont(font.font());
    setWordWrap(wraps);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    settingsLook::alignToLeadingEdge(this);
    applyColor();
}

void TextLabel::setShownText(const QString& value) {
    if (text() != value) setText(value);
}

void TextLabel::changeEvent(QEvent* event) {
    // Only this event recolours: `applyColor` sets the palette, which itself sends a change event
    // here, so reacting to that one too could recurse.
    if (event->type() == QEvent::EnabledChange) applyColor();
    QLabel::changeEvent(event);
}

void TextLabel::applyColor() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, foreground(isEnabled() ? style : Foreground::tertiary));
    setPalette(p);
}
