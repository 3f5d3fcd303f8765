/*
 * Builds the panel's content column and keeps it up to date with the tile order, system figures
 * and weather. Change signals lead through scheduleEvaluation() to evaluate(), which has
 * makeBody() describe the wanted content and shape() reduce it to a list of identities. If that
 * list is unchanged, the existing widgets just take new values; otherwise rebuild() replaces them
 * all. Hover states belong to the view and outlive a rebuild, matched to the new tiles by key.
 */
#include "panel/BriselBarView.h"

#include "base/Localization.h"
#include "base/PermissionManager.h"
#include "panel/BriselBarParts.h"
#include "panel/TileFlow.h"
#include "panel/TileModel.h"
#include "platform/api/OwnWindows.h"
#include "platform/api/Time.h"
#include "platform/api/Workspace.h"
#include "platform/ui/Colors.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"

#include <QBoxLayout>
#include <QEvent>

#include <cmath>

using platform::ui::SystemColor;

BriselBarView::BriselBarView(std::vector<BarGroup> groups, bool hasScreenRecording, bool hasAccessibility,
                             TileStyle style, std::function<void(const BarItem&)> onActivate,
                             std::function<void(const Stat&)> onStat, QWidget* parent)
    : BriselBarView(std::move(groups), hasScreenRecording, hasAccessibility, style, std::move(onActivate),
                    std::move(onStat), TileModel::shared(), SystemStats::shared(), WeatherService::shared(),
                    parent) {}

// Takes the services as references and keeps using them, so they have to outlive the view.
BriselBarView::BriselBarView(std::vector<BarGroup> groups, bool hasScreenRecording, bool hasAccessibility,
                             TileStyle style, std::function<void(const BarItem&)> onActivate,
                             std::function<void(const Stat&)> onStat, TileModel& model, SystemStats& stats,
                             WeatherService& weather, QWidget* parent)
    : QWidget(parent),
      groups(std::move(groups)),
      hasScreenRecording(hasScreenRecording),
      hasAccessibility(hasAccessibility),
      tileStyle(style),
      onActivate(std::move(onActivate)),
      onStat(std::move(onStat)),
      model(model),
      stats(stats),
      weather(weather),
      column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("panelContent"));
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(11);
    connect(&model, &TileModel::changed, this, &BriselBarView::scheduleEvaluation);
    connect(&stats, &SystemStats::changed, this, &BriselBarView::scheduleEvaluation);
    connect(&weather, &WeatherService::changed, this, &BriselBarView::scheduleEvaluation);
    // Colours and symbols are drawn in the appearance of the moment the tiles are made.
    if (platform::OwnWindows::isInstalled()) {
        connect(&platform::OwnWindows::shared(), &platform::OwnWindows::appearanceChanged, this, [this] {
            remake();
            window()->update();
        });
    }
    // The stored shape is still empty, so this first evaluation always builds the widgets. It
    // emits contentRebuilt before a caller can have connected to it; whoever needs the first
    // height has to ask for it after construction.
    evaluate();
}

// Tells an evaluation still waiting in the main queue that the view is gone.
BriselBarView::~BriselBarView() { *alive = false; }

// ---------------------------------------------------------------- the System section

std::vector<Stat> BriselBarView::statItems() const {
    std::vector<Stat> items = {
        {QStringLiteral("sys.cpu"), L(QStringLiteral("sysitem.cpu")), stats.cpu(),
         platform::ui::systemColor(SystemColor::orange)},
        {QStringLiteral("sys.ram"), L(QStringLiteral("sysitem.ram")), stats.ram(),
         platform::ui::rgb(0.25, 0.78, 0.87)},
        {QStringLiteral("sys.disk"), L(QStringLiteral("sysitem.disk")), stats.disk(),
         platform::ui::systemColor(SystemColor::purple)},
    };
    // A machine that reports no battery gets no tile for it, and the tiles after the first three
    // change the shape when it comes or goes.
    if (const auto battery = stats.battery()) {
        items.push_back({QStringLiteral("sys.batt"), L(QStringLiteral("sysitem.battery")), *battery,
                         platform::ui::systemColor(SystemColor::green)});
    }
    return items;
}

// The 0 fills the value field; the actual rates travel as NetRates in the tile's content.
Stat BriselBarView::netStat() const {
    return {QStringLiteral("sys.net"), L(QStringLiteral("sysitem.network")), 0,
            platform::ui::systemColor(SystemColor::blue)};
}

// Network is appended last, after the figures. With every item hidden the list is empty, and
// makeBody() then leaves the section out.
std::vector<TileContent> BriselBarView::systemContents() const {
    const Preferences& prefs = Preferences::shared();
    std::vector<TileContent> contents;
    for (const Stat& stat : statItems()) {
        if (!prefs.isItemHidden(stat.key)) contents.emplace_back(stat);
    }
    if (!prefs.isItemHidden(QStringLiteral("sys.net")))
        contents.emplace_back(NetRates{stats.netDown(), stats.netUp()});
    return contents;
}

bool BriselBarView::isFullWidth(const TileContent& content) {
    return std::holds_alternative<NetRates>(content);
}

// Pairs tiles in order, while a full-width tile closes the open row and gets one of its own. CPU,
// RAM, disk and network give [CPU, RAM], [disk], [network]; with a battery the disk shares its
// row.
std::vector<std::vector<TileContent>> BriselBarView::packRows(const std::vector<TileContent>& contents) {
    std::vector<std::vector<TileContent>> rows;
    std::vector<TileContent> row;
    for (const TileContent& content : contents) {
        if (isFullWidth(content)) {
            if (!row.empty()) rows.push_back(std::move(row));
            // A moved-from vector has no promised content; clearing it makes it usable for the
            // next row.
            row.clear();
            rows.push_back({content});
            continue;
        }
        row.push_back(content);
        if (row.size() == 2) {
            rows.push_back(std::move(row));
            row.clear();
        }
    }
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

// ---------------------------------------------------------------- the weather header

std::optional<qint64> BriselBarView::roundedDegrees(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double rounded = std::round(*value);
    // The bounds are 2^63 and -2^63: casting a double outside them to qint64 is undefined. The
    // upper one is excluded because the largest qint64 is 2^63 - 1. Ordinary values round half
    // away from zero, 21.5 to 22 and -2.5 to -3.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return std::nullopt;
    return static_cast<qint64>(rounded);
}

// No card without the preference or without a usable temperature. A missing city falls back to a
// fixed word, and the high and low appear only as a pair: with just one of them known, neither is
// shown.
std::optional<WeatherCard> BriselBarView::weatherCard(const WeatherValues& weather, bool showWeather) {
    if (!showWeather) return std::nullopt;
    const auto degrees = roundedDegrees(weather.temp);
    if (!degrees) return std::nullopt;
    const WeatherService::Description description = WeatherService::describe(weather.code);
    WeatherCard card;
    card.place = weather.city.value_or(QStringLiteral("Wetter"));
    card.temperature = frameworkText(QStringLiteral("%lld°"), {*degrees});
    card.symbol = description.symbol;
    card.condition = description.text;
    const auto high = roundedDegrees(weather.high);
    const auto low = roundedDegrees(weather.low);
    if (high && low) card.highLow = frameworkText(QStringLiteral("H: %lld°  T: %lld°"), {*high, *low});
    return card;
}

// ---------------------------------------------------------------- evaluation

BriselBarView::Body BriselBarView::makeBody() const {
    const Preferences& prefs = Preferences::shared();
    Body body;
    body.header = weatherCard({weather.temp(), weather.city(), weather.code(), weather.high(), weather.low()},
                              prefs.showWeather());
    if (prefs.showSystemTiles()) {
        std::vector<TileContent> system = systemContents();
        if (!system.empty()) body.sections.push_back({QStringLiteral("System"), std::move(system), {}});
    }
    for (const BarGroup& group : groups) {
        SectionSpec section{group.title, {}, {}};
        for (BarItem& item : model.ordered(group.items)) {
            // The key is copied before the item is moved into the contents. The keys follow the
            // order shown, and each tile's drop handler gets the whole list.
            section.keys.push_back(item.key);
            section.contents.emplace_back(std::move(item));
        }
        body.sections.push_back(std::move(section));
    }
    body.screenRecordingPrompt = !hasScreenRecording;
    body.accessibilityPrompt = !hasAccessibility;
    return body;
}

// What decides whether the widgets can stay: which children there are and which tiles, in order.
QStringList BriselBarView::shape(const Body& body) {
    QStringList out;
    // The "+" makes a card with high and low a different shape from one without, so gaining or
    // losing that line rebuilds the column. The empty string holds the place when there is no
    // header.
    out << (body.header ? (body.header->highLow ? QStringLiteral("header+") : QStringLiteral("header"))
                        : QString());
    for (const SectionSpec& section : body.sections) {
        out << QStringLiteral("#") + section.title;
        for (const TileContent& content : section.contents) out << tileIdentity(content);
    }
    // Two digits, screen recording first: "10" means only that prompt is shown. This entry is
    // always there, so no shape is ever an empty list, which remake() relies on.
    out << QString::number(body.screenRecordingPrompt) + QString::number(body.accessibilityPrompt);
    return out;
}

void BriselBarView::scheduleEvaluation() {
    // Several changes before the queue gets to run lead to one evaluation.
    if (evaluationPending) return;
    evaluationPending = true;
    std::weak_ptr<bool> guard = alive;
    platform::mainQueue::async([this, guard] {
        const auto live = guard.lock();
        // Either the flag is gone with the view or the destructor has set it to false; in both
        // cases the members must not be touched.
        if (!live || !*live) return;
        evaluate();
    });
}

void BriselBarView::evaluate() {
    // Cleared before the work starts, so a change signalled during the evaluation queues another
    // one and is not lost.
    evaluationPending = false;
    ++evaluationCount;
    Body body = makeBody();
    QStringList newShape = shape(body);
    if (newShape != currentShape || !header != !body.header) {
        currentShape = std::move(newShape);
        rebuild(body);
        return;
    }
    if (auto* card = qobject_cast<WeatherHeaderView*>(header.data()); card && body.header)
        card->setCard(*body.header);
    // An equal shape means the same sections and tiles in the same order, so index s and t name
    // the same tile in both lists. The extra bounds keep the loops inside the shorter list.
    for (size_t s = 0; s < body.sections.size() && s < sectionTiles.size(); ++s) {
        auto& tiles = sectionTiles[s].second;
        for (size_t t = 0; t < tiles.size() && t < body.sections[s].contents.size(); ++t) {
            tiles[t]->setContent(std::move(body.sections[s].contents[t]));
        }
    }
}

void BriselBarView::rebuild(const Body& body) {
    ++rebuildCount;
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once but deleted later, since deleteLater() waits for the event loop and
            // so spares a widget whose own event is still being handled. Deleting the layout item
            // below does not delete its widget.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    sectionTiles.clear();
    buttons.clear();
    header = nullptr;
    shownHovers.clear();

    if (body.header) {
        header = new WeatherHeaderView(*body.header, [] {
            if (platform::Workspace::isInstalled())
                platform::Workspace::shared().openApplication(QStringLiteral("com.apple.weather"));
        });
        column->addWidget(header);
    }
    for (const SectionSpec& section : body.sections) {
        // The entry has to exist before makeSection() runs, because makeTileArea() adds its tiles
        // to the last one.
        sectionTiles.push_back({section.title, {}});
        column->addWidget(makeSection(section));
    }
    // Hover states of tiles that are gone go with them.
    for (auto it = hovers.begin(); it != hovers.end(); ++it) {
        if (!shownHovers.contains(it.key())) it.value()->deleteLater();
    }
    // From here hovers holds exactly the states used by the new tiles. tileCell() filled
    // shownHovers while the sections were made, so this has to come after that loop.
    hovers = std::move(shownHovers);
    shownHovers.clear();
    if (body.screenRecordingPrompt) {
        auto* prompt = new PromptButton(L(QStringLiteral("bar.grant")), QStringLiteral("lock.shield"), 2, [] {
            PermissionManager::requestScreenRecording();
            PermissionManager::openScreenRecordingSettings();
        });
        prompt->setObjectName(QStringLiteral("grantScreenRecording"));
        buttons.push_back(prompt);
        column->addWidget(prompt, 0, Qt::AlignLeading);
    }
    if (body.accessibilityPrompt) {
        auto* prompt =
            new PromptButton(L(QStringLiteral("bar.grantAX")), QStringLiteral("accessibility"), 0, [] {
                PermissionManager::requestAccessibility();
                PermissionManager::openAccessibilitySettings();
            });
        prompt->setObjectName(QStringLiteral("grantAccessibility"));
        buttons.push_back(prompt);
        column->addWidget(prompt);
    }
    // The column keeps its natural height at the top of a taller panel.
    column->addStretch(1);
    // Added to a visible column, the new children would show only on the next turn of the loop and be
    // left out of the height measured now.
    for (int i = 0; i < column->count(); ++i) {
        if (QWidget* widget = column->itemAt(i)->widget()) widget->setVisible(true);
    }
    Q_EMIT contentRebuilt();
}

QWidget* BriselBarView::makeSection(const SectionSpec& section) {
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(new SectionCaption(section.title), 0, Qt::AlignLeading);
    stack->addWidget(makeTileArea(section));
    return box;
}

QWidget* BriselBarView::makeTileArea(const SectionSpec& section) {
    auto* frame = new SectionFrame(tileStyle);
    auto& tiles = sectionTiles.back().second;
    const auto add = [&](QLayout* layout, const TileContent& content) {
        PanelTileView* tile = tileCell(content, section.keys);
        // addItem() does not give the tile a parent the way addWidget() would, and a row's layout
        // is not attached to a widget yet, so the parent is set by hand.
        tile->setParent(frame);
        tiles.push_back(tile);
        layout->addItem(new TileLayoutItem(tile));
    };
    switch (tileStyle) {
        case TileStyle::strip: {
            auto* stack = new QVBoxLayout(frame);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            for (const TileContent& content : section.contents) add(stack, content);
            break;
        }
        case TileStyle::grid: {
            auto* flow = new TileFlow(7, 7, frame);
            frame->setLayout(flow);
            for (const TileContent& content : section.contents) add(flow, content);
            break;
        }
        case TileStyle::dashboard:
        case TileStyle::capsules: {
            auto* stack = new QVBoxLayout(frame);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(8);
            for (const auto& rowContents : packRows(section.contents)) {
                auto* row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(8);
                for (const TileContent& content : rowContents) add(row, content);
                // Equal stretch splits a pair in half and lets a tile alone in its row take the
                // full width.
                for (int i = 0; i < row->count(); ++i) row->setStretch(i, 1);
                stack->addLayout(row);
            }
            break;
        }
    }
    return frame;
}

// Builds one tile with its click action, hover state and, for bar items, drag and drop. It reads
// and extends shownHovers, so it belongs inside a rebuild.
PanelTileView* BriselBarView::tileCell(const TileContent& content, const QStringList& itemKeys) {
    std::function<void()> action;
    if (const auto* stat = std::get_if<Stat>(&content)) {
        // Only the key is captured. The figures are read anew at the click, and if the stat no
        // longer exists, such as a battery that went away, nothing happens.
        action = [this, key = stat->key] {
            // The figure as it is when clicked.
            for (const Stat& s : statItems()) {
                if (s.key == key && onStat) onStat(s);
            }
        };
    } else if (std::holds_alternative<NetRates>(content)) {
        action = [this] {
            if (onStat) onStat(netStat());
        };
    } else {
        const BarItem& item = std::get<BarItem>(content);
        // Captures a copy of the item, since the content passed in does not outlive the rebuild.
        action = [this, item] {
            if (onActivate) onActivate(item);
        };
    }
    const QString id = tileIdentity(content);
    // Two tiles of one key (two windows of one application that tell nothing apart) each keep a
    // hover state of their own: the key with how many tiles of it came before.
    qsizetype repeat = 0;
    while (shownHovers.contains(id + QLatin1Char('\n') + QString::number(repeat))) ++repeat;
    // Two tiles of identity X get "X", a line break and 0, then the same with 1. The numbers
    // follow the order of the tiles, so on the next rebuild the first X takes up the first one's
    // state again.
    const QString hoverKey = id + QLatin1Char('\n') + QString::number(repeat);
    TileHover* hover = hovers.value(hoverKey);
    if (!hover) hover = new TileHover(this);
    shownHovers.insert(hoverKey, hover);
    auto* tile = new PanelTileView(content, tileStyle, std::move(action), hover);
    tile->setObjectName(QStringLiteral("tile:") + id);
    if (const auto* item = std::get_if<BarItem>(&content)) {
        tile->setDragText(item->key);
        // The handler keeps this tile's key and the section's keys as they were at the rebuild; a
        // new order changes the shape and so makes new handlers.
        tile->setOnDrop([this, before = item->key, itemKeys](const QString& dragged) {
            // Text from elsewhere is checked against the section by the move itself.
            model.move(dragged, before, itemKeys);
        });
    }
    return tile;
}

void BriselBarView::changeEvent(QEvent* event) {
    // Qt's layouts keep their places when the direction changes; the content is made anew in the new
    // direction.
    if (event->type() == QEvent::LayoutDirectionChange) remake();
    QWidget::changeEvent(event);
}

void BriselBarView::remake() {
    // An empty shape never equals a real one, so evaluate() is certain to rebuild even when the
    // content is the same.
    currentShape.clear();
    evaluate();
}

int BriselBarView::measuredHeight() const {
    QLayout* layout = this->layout();
    // Here width is the class's own constant and not QWidget::width(), so the result does not
    // depend on the view's current size. Contents whose height depends on the width are measured
    // at that width, the others by their size hint.
    if (layout->hasHeightForWidth()) return layout->totalHeightForWidth(width);
    return layout->totalSizeHint().height();
}

// Section by section in display order. The pointers are good only until the next rebuild.
std::vector<PanelTileView*> BriselBarView::tiles() const {
    std::vector<PanelTileView*> all;
    for (const auto& [title, tiles] : sectionTiles) all.insert(all.end(), tiles.begin(), tiles.end());
    return all;
}
