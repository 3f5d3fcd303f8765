#pragma once
// A card of rows: a column of rows with a divider between two neighbouring rows (none after the last),
// on a rounded background. The card look of the Menu bar tab has 10 points of padding at its sides,
// so the dividers span its inner width; the form look is the grouped form of the General and Language
// tabs. The dividers are drawn by the card, not made of widgets.

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <vector>

class QVBoxLayout;

class SettingsCard : public QWidget {
    Q_OBJECT
public:
    enum class Look { card, form };

    explicit SettingsCard(Look look = Look::card, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    // The given rows in this order; rows that are not among them any more are deleted (later, since one
    // of them may be the sender of the change).
    void setRows(const std::vector<QWidget*>& rows);
    const std::vector<QWidget*>& rows() const { return rowWidgets; }

    // Dividers between the rows that show.
    int dividerCount() const;
    // {"kind":"card","name":…,"dividers":…,"rows":rows}
    QJsonObject describe(const QJsonArray& rows) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look;
    QVBoxLayout* column;
    std::vector<QWidget*> rowWidgets;
};
