#pragma once
// A picker in the menu style: a button that shows the chosen option's title beside the up-and-down
// arrows and opens the options as one of the platform's menus over itself (PopUpMenus.h), the chosen
// option checked and standing over the button. A click, Space or Return opens it. Options carry a title
// and a tag; dividers stand between them. Choosing an option runs `onChoose` with its tag, even when the
// picker has gone meanwhile (its window made its content anew while the menu was open); the picker
// itself shows whatever `setSelection` gives it, and a tag that no option carries shows no title.

#include <QAbstractButton>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace platform::ui {

class MenuPicker : public QAbstractButton {
    Q_OBJECT
public:
    struct Option {
        QString title;
        QString tag;
        bool divider = false;
        bool operator==(const Option&) const = default;
    };

    explicit MenuPicker(QWidget* parent = nullptr);

    void setOptions(std::vector<Option> options);
    const std::vector<Option>& options() const { return items; }
    // Chooses the first option with that tag, else none; reports nothing.
    void setSelection(const QString& tag);
    // The chosen option's index, -1 for none.
    int currentIndex() const { return chosen; }
    QString currentTitle() const;

    std::function<void(const QString& tag)> onChoose;

    // Opens the menu, as a click does, and tracks it until it closes; answers whether an option was
    // chosen.
    bool popUp();
    // The button's plate in the desktop's global coordinates: where the menu opens.
    QRectF globalPlate() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<Option> items;
    int chosen = -1;
};

}  // namespace platform::ui
