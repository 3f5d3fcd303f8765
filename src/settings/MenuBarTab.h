#pragma once
// The Menu bar tab: a scrolling page chosen by the hiding mode, the engine page in engine mode and the
// separator page otherwise (the mode is settled once per run). Each time the tab comes on screen it
// refreshes what its page lists: in engine mode the applications with menu-bar items are scanned
// again (off the main thread), in separator mode a capture pass is asked of the status-item controller
// when nothing is detected yet.

#include "items/BarItem.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPage.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class QScrollArea;
class MenuBarPage;

class MenuBarTab : public SettingsPage {
    Q_OBJECT
public:
    // One system tile of the overflow panel that the separator page can switch off.
    struct SysRow {
        QString key;       // the tile's item key in the hidden set
        QString labelKey;  // the row's title, looked up
        QString symbol;
    };
    static const std::vector<SysRow>& systemRows();

    // The icon of a detected item's row: its captured picture in its own colours, else its symbol,
    // else a generic symbol for the system's items and another for the rest (symbols in the secondary
    // style).
    struct ItemIcon {
        std::optional<QImage> image;
        QString symbol;
        bool operator==(const ItemIcon&) const = default;
    };
    static ItemIcon detectedIcon(const BarItem& item);

    explicit MenuBarTab(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    bool usesEngine() const { return engine; }
    MenuBarPage* page() const { return content; }

    QJsonArray describeRows() const override;

protected:
    void draw() override;
    void appeared() override;

private:
    SettingsEnvironment environment;
    bool engine;
    QScrollArea* scroll;
    MenuBarPage* content;
};

// The page inside the Menu bar tab's scroll view.
class MenuBarPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void draw() = 0;
    virtual QJsonArray describeRows() const = 0;
};
