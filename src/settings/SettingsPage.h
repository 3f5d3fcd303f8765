#pragma once
// One tab of the settings window. It keeps no copy of any preference: each drawing reads every stored
// value and looks every text up again. It draws itself again after each change announced by the
// objects it holds (the preferences, the language manager, the scanner model), once per turn of the
// main loop however many changes came; a page that is not on screen draws when it shows again.

#include <QJsonArray>
#include <QWidget>

#include <memory>

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    // Draws the page now.
    void redraw();
    int redraws() const { return redrawCount; }

    // What `dump settings` shows of the page: one object per row, top to bottom.
    virtual QJsonArray describeRows() const = 0;

protected:
    // Draws again after every emission of `signal` by `sender`.
    template <class Sender, class Signal>
    void redrawOn(Sender* sender, Signal signal) {
        connect(sender, signal, this, &SettingsPage::redrawSoon);
    }
    void redrawSoon();
    // Reads the stored values and texts into the page's widgets.
    virtual void draw() = 0;
    // Each time the page comes on screen (a switch to its tab, or the window shown again).
    virtual void appeared() {}

    void showEvent(QShowEvent* event) override;

private:
    bool stale = true;
    bool pending = false;
    int redrawCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
