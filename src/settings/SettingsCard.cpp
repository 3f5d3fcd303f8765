/*
 * Keeps the rows twice: in the layout, which places them, and in rowWidgets, which gives the order
 * for counting and painting the dividers. Both must change together, and each change asks for a
 * repaint because the lines belong to the card and not to the rows. The divider count and the
 * painting skip hidden rows by the same test, so a dump agrees with what is drawn.
 */
#include "settings/SettingsCard.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Shapes.h"
#include "settings/SettingsPalette.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

using namespace platform::ui;

namespace {
constexpr int kSidePadding = 10;
constexpr double kCardRadius = 8;
constexpr double kFormRadius = 6;
}  // namespace

SettingsCard::SettingsCard(Look cardLook, QWidget* parent) : QWidget(parent), look(cardLook) {
    column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    column->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SettingsCard::addRow(QWidget* row) {
    row->setParent(this);
    column->addWidget(row);
    rowWidgets.push_back(row);
    update();
}

// Going from A, B, C to C, A deletes B and keeps the other two widgets with their state. Pointers
// to a dropped row must not be used afterwards.
void SettingsCard::setRows(const std::vector<QWidget*>& rows) {
    const std::unordered_set<QWidget*> kept(rows.begin(), rows.end());
    for (QWidget* old : rowWidgets) {
        if (kept.count(old)) continue;
        column->removeWidget(old);
        // Deletion waits for the event loop, so the row is hidden now; otherwise it would linger
        // on the card outside the layout.
        old->hide();
        old->deleteLater();
    }
    // addWidget() appends, so kept rows must leave the layout first to end up in the new order.
    for (QWidget* row : rows) column->removeWidget(row);
    for (QWidget* row : rows) {
        // Changing the parent hides a widget, hence the show() below. That also reveals a row
        // hidden earlier, so callers hide rows after this call.
        if (row->parentWidget() != this) row->setParent(this);
        column->addWidget(row);
        row->show();
    }
    rowWidgets = rows;
    update();
}

int SettingsCard::dividerCount() const {
    // isVisibleTo() asks whether the row would show if the card did, so the count is right on a
    // tab that is off screen. Three rows with one hidden give 1; no rows give 0 instead of -1.
    const auto shown = std::count_if(rowWidgets.begin(), rowWidgets.end(),
                                     [this](const QWidget* row) { return row->isVisibleTo(this); });
    return std::max<int>(0, static_cast<int>(shown) - 1);
}

QJsonObject SettingsCard::describe(const QJsonArray& rows) const {
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("card")},
                       {QStringLiteral("name"), objectName()},
                       {QStringLiteral("dividers"), dividerCount()},
                       {QStringLiteral("rows"), rows}};
}

void SettingsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    const bool dark = appearance == Appearance::dark;
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look == Look::card) {
        fillContinuousRoundedRect(painter, QRectF(rect()), kCardRadius, primaryColor(appearance, 0.04));
    } else {
        const QPainterPath shape = continuousRoundedRect(frame, kFormRadius);
        painter.fillPath(shape, dark ? QColor(255, 255, 255, 13) : QColor(255, 255, 255, 150));
        painter.strokePath(shape, QPen(primaryColor(appearance, dark ? 0.1 : 0.07), 1));
    }
    // Without antialiasing the one-pixel lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(settingsLook::dividerColor(appearance), 1));
    const QWidget* previous = nullptr;
    for (const QWidget* row : rowWidgets) {
        if (!row->isVisibleTo(this)) continue;
        if (previous) {
            const int y = row->geometry().top();
            // Both ends are included, hence the -1: a card 200 wide gets a line from 10 to 189,
            // the 180 pixels between its paddings.
            painter.drawLine(kSidePadding, y, width() - kSidePadding - 1, y);
        }
        previous = row;
    }
}
