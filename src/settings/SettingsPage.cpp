/*
 * Merges bursts of change signals into one queued redraw, and puts off drawing for hidden pages
 * with the `stale` flag until they show.
 */
#include "settings/SettingsPage.h"

#include "platform/api/Time.h"

#include <QShowEvent>

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {}

// A queued redraw holds only a weak pointer to this flag, so it can tell that the page is gone
// before touching it.
SettingsPage::~SettingsPage() { *alive = false; }

void SettingsPage::redraw() {
    // Clearing `pending` also cancels a redraw still in the queue, which then returns without
    // drawing.
    pending = false;
    stale = false;
    ++redrawCount;
    draw();
}

void SettingsPage::redrawSoon() {
    if (!isVisible()) {
        stale = true;
        return;
    }
    if (pending) return;
    pending = true;
    platform::mainQueue::async([this, guard = std::weak_ptr<bool>(alive)] {
        const auto living = guard.lock();
        if (!living || !*living || !pending) return;
        if (isVisible()) {
            redraw();
        } else {
            pending = false;
            stale = true;
        }
    });
}

void SettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and do
    // not count as the page appearing.
    if (event->spontaneous()) return;
    if (stale) redraw();
    appeared();
}
