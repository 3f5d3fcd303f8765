#pragma once
// The arrange overlay's content, 340 points wide: a title with a double arrow, the instruction with its
// bold parts, a legend (left hidden, right visible) and the Done button at the trailing edge, over a
// translucent, rounded background with a faint border. Its texts are the view framework's own keys,
// German where the tables have no entry for them.

#include <QJsonObject>
#include <QWidget>

#include <functional>

class PushButton;
class SymbolLabel;
class TextLabel;
namespace platform::ui {
class MarkdownLabel;
}

class ArrangeView : public QWidget {
    Q_OBJECT
public:
    explicit ArrangeView(std::function<void()> onDone, QWidget* parent = nullptr);

    // The radius of the view's rounded background.
    static constexpr double cornerRadius = 16;

    PushButton* doneButton() const { return done; }
    // The height the content needs at its width.
    int fittingHeight() const;

    // {"title":…,"instruction":…,"legend":[…],"button":{…},"rtl":…}
    QJsonObject describe() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* background;
    TextLabel* title;
    platform::ui::MarkdownLabel* instruction;
    SymbolLabel* hidden;
    SymbolLabel* visible;
    PushButton* done;
};
