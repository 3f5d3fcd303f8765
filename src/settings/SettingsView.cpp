/*
 * Lays a strip of tabs over the upper edge of a painted box and shows one page at a time inside
 * it. A pick in the strip only writes the tab into the shared state; the state's signal then leads
 * to showTab(), so a change made elsewhere in the program takes the same path. Pages are made when
 * first needed and kept in `pages`, with null standing for one not made yet. A language change
 * relabels the strip here, while the pages see to their own texts.
 */
#include "settings/SettingsView.h"

#include "base/Languages.h"
#include "base/Localization.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Shapes.h"
#include "settings/AboutTab.h"
#include "settings/ChoicePicker.h"
#include "settings/GeneralTab.h"
#include "settings/LanguageTab.h"
#include "settings/MenuBarTab.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsState.h"

#include <QJsonArray>
#include <QPainter>
#include <QStackedLayout>

using namespace platform::ui;

namespace {
constexpr int kBoxMargin = 12;
constexpr int kContentGap = 6;
constexpr double kBoxRadius = 6;

// The enum's value serves as the index into `pages`: general is 0, about is 3.
size_t indexOf(SettingsTab tab) { return static_cast<size_t>(tab); }
}  // namespace

// The order here is the order of the segments in the strip.
const std::array<SettingsView::TabSpec, 4>& SettingsView::tabs() {
    static const std::array<TabSpec, 4> table{{
        {SettingsTab::general, "tab.general", "gearshape"},
        {SettingsTab::menubar, "tab.menubar", "menubar.rectangle"},
        {SettingsTab::language, "tab.language", "globe"},
        {SettingsTab::about, "tab.about", "info.circle"},
    }};
    return table;
}

SettingsView::SettingsView(const SettingsEnvironment& env, QWidget* parent)
    : QWidget(parent), environment(env) {
    setObjectName(QStringLiteral("settingsView"));
    setFixedSize(tabViewSize.width(), tabViewSize.height() + topPadding);
    // A click on empty ground takes the focus from the control that had it, while Tab passes this
    // view by.
    setFocusPolicy(Qt::ClickFocus);
    strip = new ChoicePicker(this);
    strip->setObjectName(QStringLiteral("tab"));
    connect(strip, &ChoicePicker::activated, this, [this](const QString& tag) {
        // A tag that names no tab is ignored.
        if (const std::optional<SettingsTab> tab = settingsTabFromString(tag)) environment.state.setTab(*tab);
    });
    box = new QWidget(this);
    box->setObjectName(QStringLiteral("tabContent"));
    stack = new QStackedLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    // The strip needs its segments, and the stack has to exist, before the first showTab() below
    // selects a tab and adds its page.
    drawLabels();
    connect(&environment.lang, &LanguageManager::changed, this, &SettingsView::drawLabels);
    connect(&environment.state, &SettingsState::tabChanged, this, &SettingsView::showTab);
    showTab(environment.state.tab());
}

void SettingsView::drawLabels() {
    std::vector<SegmentedPicker::Segment> segments;
    for (const TabSpec& spec : tabs()) {
        segments.push_back(
            {L(QString::fromLatin1(spec.labelKey)), QString::fromLatin1(spec.symbol), toString(spec.tag)});
    }
    // The sizes are compared first, which keeps the index below in range and makes the first call
    // fill the strip. Titles alone are compared, since symbols and tags come from a fixed table.
    // If nothing differs, the segments are not rebuilt.
    bool same = segments.size() == strip->segments().size();
    for (size_t i = 0; same && i < segments.size(); ++i)
        same = strip->segments()[i].title == segments[i].title;
    if (!same) {
        strip->setSegments(segments);
        // New titles change the strip's width, so it is sized again and then centred.
        strip->resize(strip->sizeHint());
        strip->move((width() - strip->width()) / 2, topPadding);
    }
    strip->setSelection(toString(environment.state.tab()));
}

void SettingsView::showTab(SettingsTab tab) {
    strip->setSelection(toString(tab));
    SettingsPage* page = pages[indexOf(tab)];
    if (!page) page = makePage(tab);
    stack->setCurrentWidget(page);
}

// Pages start without a parent; adding one to the stack hands it to `box`, which then owns it. A
// new tab needs a case here, or the page would stay null.
SettingsPage* SettingsView::makePage(SettingsTab tab) {
    SettingsPage* page = nullptr;
    switch (tab) {
        case SettingsTab::general:
            page = new GeneralTab(environment);
            break;
        case SettingsTab::menubar:
            page = new MenuBarTab(environment);
            break;
        case SettingsTab::language:
            page = new LanguageTab(environment);
            break;
        case SettingsTab::about:
            page = new AboutTab(environment);
            break;
    }
    pages[indexOf(tab)] = page;
    stack->addWidget(page);
    return page;
}

// Makes the page if necessary but does not bring it to the front; that is left to showTab().
SettingsPage* SettingsView::currentPage() {
    const SettingsTab tab = environment.state.tab();
    SettingsPage* page = pages[indexOf(tab)];
    return page ? page : makePage(tab);
}

SettingsPage* SettingsView::pageIfMade(SettingsTab tab) const { return pages[indexOf(tab)]; }

// The box begins at half the strip's height, so the strip straddles its upper edge: a strip 24
// high puts the edge 12 below the strip's top.
QRect SettingsView::boxRect() const {
    const int top = topPadding + strip->height() / 2;
    return QRect(kBoxMargin, top, width() - 2 * kBoxMargin, height() - top - kBoxMargin);
}

void SettingsView::resizeEvent(QResizeEvent*) {
    strip->move((width() - strip->width()) / 2, topPadding);
    const QRect frame = boxRect();
    const int contentTop = topPadding + strip->height() + kContentGap;
    // The content stays one pixel inside the left, right and bottom edges so that it does not
    // cover the border. QRect::bottom() is the last row within the rectangle, so this height ends
    // the content one row above it. With a strip 24 high the content starts 30 below the strip's
    // top, clear of it.
    box->setGeometry(frame.left() + 1, contentTop, frame.width() - 2, frame.bottom() - contentTop);
}

void SettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = currentAppearance();
    painter.fillRect(rect(), settingsLook::windowBackground(appearance));
    const QPainterPath shape =
        continuousRoundedRect(QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius);
    // The fill is a faint tint, so the window background has to be painted before it.
    painter.fillPath(shape, primaryColor(appearance, appearance == Appearance::dark ? 0.04 : 0.03));
    painter.strokePath(shape, QPen(primaryColor(appearance, appearance == Appearance::dark ? 0.12 : 0.1), 1));
}

// Not const, because currentPage() may have to make the page.
QJsonObject SettingsView::describe() {
    QJsonArray tabList;
    for (size_t i = 0; i < tabs().size(); ++i) {
        // Read from the strip and not from the table, so the dump gives the titles it holds now.
        // This relies on drawLabels() having made one segment per tab.
        const SegmentedPicker::Segment& segment = strip->segments()[i];
        tabList.append(QJsonObject{{QStringLiteral("tag"), segment.tag},
                                   {QStringLiteral("text"), segment.title},
                                   {QStringLiteral("symbol"), segment.symbol}});
    }
    return QJsonObject{{QStringLiteral("tab"), toString(environment.state.tab())},
                       {QStringLiteral("rtl"), layoutDirection() == Qt::RightToLeft},
                       {QStringLiteral("tabs"), tabList},
                       {QStringLiteral("rows"), currentPage()->describeRows()}};
}
