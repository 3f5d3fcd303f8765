/*
 * Lays a symbol and a text side by side, sizing the symbol's frame from the text's font so that
 * both stay level.
 */
#include "settings/SymbolLabel.h"

#include "platform/ui/Symbols.h"
#include "settings/SymbolView.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>

#include <cmath>

using namespace platform::ui;

namespace {
constexpr int kGap = 6;
}

SymbolLabel::SymbolLabel(const QString& symbolName, TextStyle style, Foreground foregroundStyle, bool wraps,
                         QWidget* parent)
    : QWidget(parent), symbol(symbolName) {
    const UiFont font = textStyle(style);
    const int line = static_cast<int>(std::ceil(lineHeight(font)));
    const int side = static_cast<int>(std::ceil(symbolExtent(font.size)));
    // The frame is at least one text line high and the symbol is centred in it. With a symbol
    // extent of 16 and a line of 19, it sits 1.5 below the top, level with the first line.
    icon = new SymbolView(QSize(side, std::max(side, line)), this);
    icon->setSymbol(symbolName, font.size, foregroundStyle);
    label = new TextLabel(font, foregroundStyle, wraps, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    row->addWidget(icon, 0, Qt::AlignTop);
    // Stretch lets a wrapping label take the width left beside the icon.
    row->addWidget(label, wraps ? 1 : 0);
    if (wraps) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void SymbolLabel::setShownText(const QString& value) { label->setShownText(value); }

QString SymbolLabel::text() const { return label->text(); }
