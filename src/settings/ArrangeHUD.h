#pragma once
// The overlay shown while the user rearranges the menu bar: a small floating panel under the chevron
// that says how (hold the command key and drag icons across Brisel's marker) and ends arrange mode with
// its Done button, which the Return key also presses. The status-item controller stores `onDone`
// before it shows the overlay and hides it when arrange mode ends; the overlay itself ends nothing
// except through `onDone`. One instance, made on first use; its panel is made at the first showing and
// reused. Main thread only.

#include <QRectF>

#include <functional>
#include <memory>

namespace platform::ui {
class FloatingPanel;
}
class ArrangePanel;

class ArrangeHUD {
public:
    static ArrangeHUD& shared();

    static constexpr double width = 340;
    static constexpr double minimumHeight = 140;
    static constexpr double screenMargin = 12;
    static constexpr double gapBelow = 8;

    // Read at each press of the Done button; nothing happens while it is empty.
    std::function<void()> onDone;

    // Builds the content afresh (texts and writing direction as they are now), measures it, and shows
    // the panel under `near` (a rectangle in screen coordinates, the chevron's frame) on the screen that
    // rectangle meets, else the main screen, kept inside the screen's sides. A switch of the desktop's
    // appearance while the panel shows builds the content afresh in the same way.
    void show(const QRectF& near);
    void hide();

    // The panel, once it has been made.
    platform::ui::FloatingPanel* window() const;
    bool isVisible() const;

    // Where the panel's bottom-left corner goes for a panel of height `height` under `near` on a screen
    // with that frame.
    static QPointF origin(const QRectF& near, const QRectF& screen, double height);

    ~ArrangeHUD();

private:
    ArrangeHUD() = default;
    static std::unique_ptr<ArrangePanel> makePanel();
    // Makes the content and places the panel under `near`, without ordering it front.
    void present(const QRectF& near);
    void done();
    std::unique_ptr<ArrangePanel> panel;
    QRectF shownNear;
};
