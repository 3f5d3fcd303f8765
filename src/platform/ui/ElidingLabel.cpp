/*
 * Draws one line of text itself, because QLabel would clip a long line without an ellipsis. The
 * label keeps the full text, and sizeHint() asks for room for all of it. minimumSizeHint() lets a
 * layout go below that, and paintEvent() then shortens a copy to the width it finds.
 */
#include "platform/ui/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

#include <cmath>

namespace platform::ui {

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidingLabel::setUiFont(const UiFont& font) { setFont(font.font()); }

void ElidingLabel::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

bool ElidingLabel::isElided() const {
    const QFontMetricsF metrics(font());
    // Half a pixel of slack keeps rounding from counting as a cut: in a width of 100, text 100.4
    // wide is not elided and text 100.6 wide is.
    return metrics.horizontalAdvance(text()) > contentsRect().width() + 0.5;
}

QSize ElidingLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    // Rounded up, since a width of 100 would be too narrow for text that takes 100.2.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + m.left() + m.right(),
                 static_cast<int>(std::ceil(metrics.height())) + m.top() + m.bottom());
}

QSize ElidingLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, area.width());
    Qt::Alignment align = alignment();
    if (!(align & Qt::AlignVertical_Mask)) align |= Qt::AlignVCenter;
    // visualAlignment swaps left and right in a right-to-left layout. No mnemonic flag is passed,
    // so an '&' is drawn as it stands.
    painter.drawText(area,
                     static_cast<int>(QStyle::visualAlignment(layoutDirection(), align)) | Qt::TextSingleLine,
                     shown);
}

QString escapeMnemonic(const QString& text) {
    QString out = text;
    // Apply it once only: "A & B" becomes "A && B", and a second pass would double both again.
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

}  // namespace platform::ui
