// The panel's presentation: the window, its placement under the anchor, its height and its close on
// losing key status.

#include "panel/BriselBar.h"
#include "base/Languages.h"
#include "base/PermissionManager.h"
#include "base/Preferences.h"
#include "panel/BriselBarView.h"
#include "platform/api/Screens.h"
#include "platform/api/Time.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FloatingPanel.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/WindowRegistration.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Lengths are in points and times in seconds.
constexpr double kScreenMargin = 8;
constexpr double kGapBelowAnchor = 6;
constexpr double kCornerRadius = 20;
constexpr double kFadeIn = 0.16;
constexpr double kRefitAnimation = 0.14;
constexpr double kRefitThreshold = 0.5;
constexpr int kStatusBarLevel = 25;

// The panel's rounded, translucent background with its faint border; the content scrolls inside it
// when it is taller than the screen leaves room for. The scroller lies over the content's trailing
// margin, so the column keeps its width, and the scrolled content is cut to the rounded shape.
class PanelContainer : public QWidget {
public:
    explicit PanelContainer(BriselBarView* view) {
        setObjectName(QStringLiteral("panelContainer"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("panelScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area keeps the scroller's range, page and value; the scroller itself stands over
        // the content instead of beside it.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroller = scroll->verticalScrollBar();
        scroller->setParent(this);
        scroller->setObjectName(QStringLiteral("panelScroller"));
        styleScroller();
        scroller->setVisible(scroller->maximum() > scroller->minimum());
        connect(scroller, &QScrollBar::rangeChanged, this,
                [this](int minimum, int maximum) { scroller->setVisible(maximum > minimum); });
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setAutoFillBackground(false);
        scroll->setWidget(view);
        // The scroll area fills its widget's background; the panel's own background shows instead.
        view->setAutoFillBackground(false);
        layout->addWidget(scroll);
        connect(scroller, &QScrollBar::valueChanged, this, &PanelContainer::followPointer);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = platform::ui::currentAppearance() == platform::ui::Appearance::dark;
        // The border's pen is 1 wide and centred on the path. With the path half a unit inside the
        // edge, the stroke covers 0 to 1 and is not clipped.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = platform::ui::continuousRoundedRect(frame, kCornerRadius);
        painter.fillPath(shape, dark ? QColor(38, 38, 42, 242) : QColor(246, 246, 248, 242));
        painter.strokePath(shape, QPen(QColor(255, 255, 255, 20), 1));
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) {
            styleScroller();
            placeScroller();
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeScroller();
        scroller->raise();
        // Inside the border, so that scrolled content never covers it.
        scroll->viewport()->setMask(QRegion(
            platform::ui::continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius - 1)
                .toFillPolygon()
                .toPolygon()));
    }

private:
    // A slim scroller inside the rounded edge instead of the toolkit's arrows and trough, 2 points from
    // the trailing edge (the left one, right to left).
    void styleScroller() {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        scroller->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: transparent; width: 8px; margin: 22px %1 22px %2; }"
                "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 140); border-radius: 3px;"
                " min-height: 28px; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                .arg(rtl ? QStringLiteral("0") : QStringLiteral("2px"),
                     rtl ? QStringLiteral("2px") : QStringLiteral("0")));
    }

    void placeScroller() {
        const int w = scroller->sizeHint().width();
        scroller->setGeometry(layoutDirection() == Qt::RightToLeft ? 0 : width() - w, 0, w, height());
    }

    // Scrolling moves the content under a resting pointer, and the toolkit tells the widgets that the
    // pointer entered or left them only at its next move: a move where the pointer is makes the hover
    // highlight and the pointing-hand cursor follow at once. (Offscreen the pointer is the desktop's,
    // and its scripts deliver every enter and leave themselves.)
    void followPointer() {
        QWindow* handle = window()->windowHandle();
        if (!platform::ui::toolkitHasWindowEffects() || !handle || !window()->isVisible()) return;
        const QPoint global = QCursor::pos();
        const QPoint local = window()->mapFromGlobal(global);
        if (!window()->rect().contains(local)) return;
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(local), QPointF(global), Qt::NoButton,
                         QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(handle, &move);
    }

    QScrollArea* scroll;
    QScrollBar* scroller;
};

}  // namespace

BriselBar& BriselBar::shared() {
    static BriselBar instance;
    return instance;
}

// The flag is shared with the delayed re-measurements queued by `show`, which may come due after
// this object has gone.
BriselBar::BriselBar() : alive(std::make_shared<bool>(true)) {}

BriselBar::~BriselBar() { *alive = false; }

platform::ui::FloatingPanel* BriselBar::window() const { return panel.get(); }

// The cast holds because `show` is the only place that sets `host`, and it stores a BriselBarView.
// The result is null before the first presentation and after the view is deleted.
BriselBarView* BriselBar::content() const { return static_cast<BriselBarView*>(host.data()); }

void BriselBar::makePanel() {
    // The window must go before the application object does, which ends before this instance.
    qAddPostRoutine([] { BriselBar::shared().panel.reset(); });
    panel = std::make_unique<platform::ui::FloatingPanel>(QStringLiteral("panel"),
                                                          platform::OwnWindowKind::panel, kStatusBarLevel);
    panel->setFrame(QRectF(0, 0, 360, 160));
    panel->setCornerRadius(kCornerRadius);
    QObject::connect(panel.get(), &platform::ui::FloatingPanel::didResignKey, panel.get(),
                     [this] { windowDidResignKey(); });
    panel->setDescription([this] {
        if (!host || !panel) return QJsonObject();
        platform::ui::FloatingPanel* window = panel.get();
        return content()->description([window](const QWidget* widget, const QRect& rect) {
            const QRectF global = platform::ui::geometry::screenToGlobal(window->frame());
            // The content view fills the frame (the window may reach beyond it by its shadow).
            const QPoint at = widget->mapTo(window->contentView(), rect.topLeft());
            return QRectF(global.x() + at.x(), global.y() + at.y(), rect.width(), rect.height());
        });
    });
}

void BriselBar::show(std::vector<BarGroup> groups, const QRectF& near,
                     std::function<void(const BarItem&)> onActivate,
                     std::function<void(const Stat&)> onStat) {
    Preferences& prefs = Preferences::shared();
    if (prefs.showSystemTiles()) {
        SystemStats::shared().start();
    } else {
        SystemStats::shared().stop();
    }
    if (prefs.showWeather()) WeatherService::shared().refreshIfStale();

    auto* view = new BriselBarView(std::move(groups), PermissionManager::hasScreenRecording(),
                                   PermissionManager::hasAccessibility(), prefs.tileStyle(),
                                   std::move(onActivate), std::move(onStat));
    view->setLayoutDirection(LanguageManager::shared().isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    anchor = near;
    if (!panel) makePanel();
    host = view;
    const double height = heightBelow(anchor.top());

    auto* box = new PanelContainer(view);
    box->setLayoutDirection(view->layoutDirection());
    container = box;
    panel->setContentView(box);
    panel->setContentSize(QSizeF(panelWidth, height));
    positionPanel(height);
    // Content that changes its height after a later evaluation (the weather arriving, a permission
    // prompt going) is refitted as the delayed re-measurements do.
    QObject::connect(view, &BriselBarView::contentRebuilt, panel.get(), [this, view] {
        if (view == host) resizeToFit();
    });

    const bool wasVisible = panel->isVisible();
    if (!wasVisible) panel->setAlphaValue(0);
    panel->makeKeyAndOrderFront();
    if (!wasVisible) panel->fadeTo(1, kFadeIn);

    for (const double delay : {0.4, 1.3}) {
        std::weak_ptr<bool> guard = alive;
        platform::mainQueue::asyncAfter(delay, [this, guard] {
            const auto live = guard.lock();
            if (live && *live) resizeToFit();
        });
    }
}

// Needs a live `host`. Fractions round up so the last row is not cut: 243.2 gives 244, and 80
// gives the minimum of 120.
double BriselBar::fittingHeight() const {
    return std::max(minimumHeight, std::ceil(static_cast<double>(content()->measuredHeight())));
}

std::optional<platform::Screen> BriselBar::anchorScreen() const {
    if (!platform::Screens::isInstalled()) return std::nullopt;
    for (const platform::Screen& candidate : platform::Screens::shared().screens()) {
        if (candidate.frame.intersects(anchor)) return candidate;
    }
    return platform::Screens::shared().mainScreen();
}

double BriselBar::heightBelow(double anchorTop) const {
    const double fitting = fittingHeight();
    const auto screen = anchorScreen();
    if (!screen) return fitting;
    // Screen coordinates grow upwards: the panel's top is below the anchor, the screen's bottom edge at
    // the frame's top.
    const double room = anchorTop - kGapBelowAnchor - screen->frame.top();
    if (fitting <= room) return fitting;
    return std::max(minimumHeight, room - kScreenMargin);
}

void BriselBar::positionPanel(double height) {
    if (!panel) return;
    const auto screen = anchorScreen();
    if (!screen) return;
    const QRectF frame = screen->frame;
    // The left clamp first, the right one last: on a screen narrower than the panel the right one wins.
    const double x = std::min(std::max(frame.left() + kScreenMargin, anchor.right() - panelWidth),
                              frame.right() - panelWidth - kScreenMargin);
    const double y = anchor.top() - height - kGapBelowAnchor;
    panel->setFrameOrigin(QPointF(x, y));
}

void BriselBar::resizeToFit() {
    if (!panel || !container || !host) return;
    const QRectF frame = panel->frame();
    // Screen coordinates: the panel's top edge is frame.bottom(); it stays.
    const double top = frame.bottom();
    const double height = heightBelow(top + kGapBelowAnchor);
    if (std::abs(frame.height() - height) <= kRefitThreshold) return;
    panel->animateFrame(QRectF(frame.left(), top - height, panelWidth, height), kRefitAnimation);
}

void BriselBar::hide() {
    SystemStats::shared().stop();
    if (panel) panel->orderOut();
}

bool BriselBar::isVisible() const { return panel && panel->isVisible(); }

void BriselBar::windowDidResignKey() {
    // A loss of key status that arrives once the panel is already out must not run `onClose`.
    if (!isVisible()) return;
    // The callback comes last, when the sampler is stopped and the panel has been ordered out.
    hide();
    if (onClose) onClose();
}
