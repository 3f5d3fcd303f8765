#include "settings/SettingsRow.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "settings/SymbolView.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>

using namespace platform::ui;

namespace {
constexpr int kSpacing = 10;
constexpr int kVerticalPadding = 7;
}  // namespace

SettingsRow::SettingsRow(Title title, int spacerMinimum, QWidget* trailing, QWidget* parent)
    : QWidget(parent), control(trailing) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    iconView = new SymbolView(iconFrame, this);
    row->addWidget(iconView, 0, Qt::AlignVCenter);
    if (title == Title::oneLine) {
        oneLine = new ElidingLabel(QString(), this);
        oneLine->setUiFont(textStyle(TextStyle::body));
        oneLine->setColor(foreground(Foreground::primary));
        row->addWidget(oneLine, 1);
    } else {
        wrapping = new TextLabel(TextStyle::body, Foreground::primary, true, this);
        row->addWidget(wrapping, 1);
    }
    // The title takes the width the row leaves over, so the control stays at the trailing edge; the
    // spacer's minimum stands between the two, with the row's spacing on either side of it. The layout
    // puts its spacing only between widgets, so the spacing after the spacer is part of it.
    row->addSpacing(spacerMinimum + kSpacing);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void SettingsRow::setTitle(const QString& text) {
    if (oneLine) {
        if (oneLine->text() != text) oneLine->setText(text);
    } else {
        wrapping->setShownText(text);
    }
}

QString SettingsRow::title() const { return oneLine ? oneLine->text() : wrapping->text(); }
