#pragma once
// The settings window's root view: a tab strip of the four tabs (their labels looked up again after
// every change of language) over a box that shows the selected tab. The selection lives in the
// window's state, in both directions: picking a tab writes it, and writing it switches the visible tab.
// A tab's view is made the first time it is selected and kept while this root view lives.

#include "settings/SettingsEnvironment.h"
#include "settings/SettingsTab.h"

#include <QJsonObject>
#include <QWidget>

#include <array>

class ChoicePicker;
class QStackedLayout;
class SettingsPage;

class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tabViewSize{560, 480};
    static constexpr int topPadding = 4;

    explicit SettingsView(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    // The selected tab's view (made now if it is not yet).
    SettingsPage* currentPage();
    // A tab's view if it has been made.
    SettingsPage* pageIfMade(SettingsTab tab) const;
    ChoicePicker* tabStrip() const { return strip; }

    // {"tab":…,"rtl":…,"tabs":[{"tag","text","symbol"}…],"rows":[…]}
    QJsonObject describe();

    struct TabSpec {
        SettingsTab tag;
        const char* labelKey;
        const char* symbol;
    };
    static const std::array<TabSpec, 4>& tabs();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawLabels();
    void showTab(SettingsTab tab);
    SettingsPage* makePage(SettingsTab tab);
    QRect boxRect() const;

    SettingsEnvironment environment;
    ChoicePicker* strip;
    QWidget* box;
    QStackedLayout* stack;
    std::array<SettingsPage*, 4> pages{};
};
