/*
 * Draws a panel tile as a button and drives its hover growth, content updates and drag and drop.
 * Pointer enter and leave events set the `TileHover`, whose `changed()` signal runs
 * `hoverChanged()`. That animates `progress`, and each step repaints the tile through
 * `paintEvent()`, which scales the painter by it. The tile reacts to the signal rather than to the
 * pointer, so a shared hover state drives it as well. The widget is larger than its tile by
 * `overhang`, and `TileLayoutItem` converts between the two rectangles.
 */
#include "panel/PanelTileView.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/ElidingLabel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

// Growth is split between opposite sides: a tile 200 wide gains 6, so 3 on each side, within the
// overhang of 5. A larger scale needs a larger overhang.
constexpr double kHoverScale = 1.03;
constexpr int kHoverMilliseconds = 120;

}  // namespace

PanelTileView::PanelTileView(TileContent content, TileStyle style, std::function<void()> onActivate,
                             QWidget* parent)
    : PanelTileView(std::move(content), style, std::move(onActivate), nullptr, parent) {}

PanelTileView::PanelTileView(TileContent content, TileStyle style, std::function<void()> onActivate,
                             TileHover* hover, QWidget* parent)
    : QAbstractButton(parent), tileContent(std::move(content)), tileStyle(style), hoverState(hover) {
    // A hover state made here is a child object and is deleted with the tile. It must exist before
    // `init()`, which connects to it and reads it.
    if (!hoverState) {
        hoverState = new TileHover(this);
        ownsHover = true;
    }
    init(std::move(onActivate));
}

PanelTileView::~PanelTileView() = default;

void PanelTileView::init(std::function<void()> onActivate) {
    activate = std::move(onActivate);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_Hover, false);
    // Qt takes an ampersand in a button's text as a shortcut marker, hence the escaping.
    setText(platform::ui::escapeMnemonic(titleText()));
    const bool stretches = tileStyle != TileStyle::grid;
    setSizePolicy(stretches ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Fixed);
    cursor = new platform::ui::PointingHandOnHover(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (activate) activate();
    });
    hoverAnimation.setDuration(kHoverMilliseconds);
    hoverAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress = value.toDouble();
        update();
    });
    connect(hoverState, &TileHover::changed, this, &PanelTileView::hoverChanged);
    // A tile built on a shared state that is already on starts fully grown, without replaying the
    // animation.
    progress = hoverState->on() ? 1.0 : 0.0;
    updateMask();
}

namespace {

// Whether two contents of one tile look the same (a new sample leaves most tiles as they were).
bool looksTheSame(const TileContent& a, const TileContent& b) {
    if (a.index() != b.index()) return false;
    if (const auto* stat = std::get_if<Stat>(&a)) {
        const Stat& other = std::get<Stat>(b);
        return stat->key == other.key && stat->label == other.label && stat->accent == other.accent &&
               stat->value == other.value;
    }
    if (const auto* item = std::get_if<BarItem>(&a)) {
        const BarItem& other = std::get<BarItem>(b);
        // The cache key identifies image data without comparing pixels. An equal picture loaded
        // anew has another key and counts as a change, which costs only a repaint; 0 stands for no
        // image.
        const auto imageKey = [](const BarItem& i) { return i.image ? i.image->cacheKey() : 0; };
        return item->key == other.key && item->label == other.label && item->symbolName == other.symbolName &&
               imageKey(*item) == imageKey(other);
    }
    const auto& net = std::get<NetRates>(a);
    const auto& other = std::get<NetRates>(b);
    return PanelTileView::rate(net.down) == PanelTileView::rate(other.down) &&
           PanelTileView::rate(net.up) == PanelTileView::rate(other.up);
}

}  // namespace

void PanelTileView::setContent(TileContent content) {
    // Compared before the move below replaces the old content. Even content that looks the same is
    // stored, since its exact figures may differ, but then the measured size and the text are
    // kept.
    const bool same = looksTheSame(tileContent, content);
    tileContent = std::move(content);
    if (same) return;
    measuredSize.reset();
    setText(platform::ui::escapeMnemonic(titleText()));
    update();
}

void PanelTileView::setDragText(const QString& text) {
    dragText = text;
    if (text.isEmpty()) {
        setProperty("dragText", QVariant());
    } else {
        setProperty("dragText", text);
    }
}

void PanelTileView::setOnDrop(std::function<void(const QString&)> handler) {
    onDrop = std::move(handler);
    setAcceptDrops(static_cast<bool>(onDrop));
}

void PanelTileView::hoverChanged() {
    // `start()` does nothing on a running animation, so it is stopped first. Starting from the
    // current `progress` avoids a jump: if the pointer leaves at 0.4, the tile shrinks from 0.4 to
    // 0.
    hoverAnimation.stop();
    hoverAnimation.setStartValue(progress);
    hoverAnimation.setEndValue(hoverState->on() ? 1.0 : 0.0);
    hoverAnimation.start();
    updateMask();
    // The grown tile paints into its margin, so it goes above its siblings, which could otherwise
    // cover its edge.
    if (hoverState->on()) raise();
}

void PanelTileView::updateMask() {
    // At rest only the tile itself takes the pointer; hovered, the grown tile may paint its margin.
    if (hoverState && hoverState->on()) {
        clearMask();
    } else {
        setMask(QRegion(tileRect()));
    }
}

// The mask is a fixed region in widget coordinates, so a new size needs a new one.
void PanelTileView::resizeEvent(QResizeEvent*) { updateMask(); }

void PanelTileView::enterEvent(QEnterEvent* event) {
    hoverState->setOn(true);
    QAbstractButton::enterEvent(event);
}

void PanelTileView::leaveEvent(QEvent* event) {
    hoverState->setOn(false);
    QAbstractButton::leaveEvent(event);
}

void PanelTileView::mousePressEvent(QMouseEvent* event) {
    pressPoint = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void PanelTileView::mouseMoveEvent(QMouseEvent* event) {
    // The distance is horizontal plus vertical travel since the press: 2 right and 2 down make 4
    // and start a drag.
    if (!dragText.isEmpty() && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPoint).manhattanLength() >= 4) {
        // The button is no longer down, so the gesture that became a drag does not also end as a
        // click.
        setDown(false);
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(dragText);
        drag->setMimeData(data);
        // Runs an event loop until the drag ends, so other handlers, a drop among them, can run
        // before it returns. No member is used afterwards.
        drag->exec(Qt::MoveAction);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void PanelTileView::dragEnterEvent(QDragEnterEvent* event) {
    if (onDrop && event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PanelTileView::dragMoveEvent(QDragMoveEvent* event) {
    if (onDrop && event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PanelTileView::dropEvent(QDropEvent* event) {
    // The drop counts as accepted only once its text has been read.
    if (!onDrop || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QString text = event->mimeData()->text();
    event->acceptProposedAction();
    onDrop(text);
}

QRect PanelTileView::tileRect() const { return rect().adjusted(overhang, overhang, -overhang, -overhang); }

QSize PanelTileView::sizeHint() const {
    const QSize tile = tileSize();
    return QSize(tile.width() + 2 * overhang, tile.height() + 2 * overhang);
}

QSize PanelTileView::minimumSizeHint() const {
    return tileStyle == TileStyle::grid ? sizeHint() : QSize(2 * overhang, sizeHint().height());
}

void PanelTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF tile = QRectF(tileRect());
    if (progress > 0) {
        // Halfway through the animation the scale is 1.015. The translations around it keep the
        // tile's centre in place.
        const double scale = 1.0 + (kHoverScale - 1.0) * progress;
        const QPointF centre = tile.center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    switch (look()) {
        case TileLook::ring:
            paintRingTile(painter, tile);
            break;
        case TileLook::plainCapsule:
            paintCapsuleRow(painter, tile, false);
            break;
        case TileLook::tintedCapsule:
            paintCapsuleRow(painter, tile, true);
            break;
        case TileLook::valueGlyph:
            paintValueGlyphTile(painter, tile);
            break;
        case TileLook::grid:
            paintGridTile(painter, tile);
            break;
        case TileLook::strip:
            paintStripTile(painter, tile);
            break;
    }
}

// Reports the tile without its overhang, so a layout's spacing is the gap between visible tiles.
// The cast holds because the constructor takes only a `PanelTileView`.
QSize TileLayoutItem::sizeHint() const {
    const auto* tile = static_cast<const PanelTileView*>(widget());
    return tile->tileSize();
}

QSize TileLayoutItem::minimumSize() const {
    const auto* tile = static_cast<const PanelTileView*>(widget());
    const QSize size = tile->tileSize();
    return tile->style() == TileStyle::grid ? size : QSize(0, size.height());
}

QSize TileLayoutItem::maximumSize() const {
    const auto* tile = static_cast<const PanelTileView*>(widget());
    const QSize size = tile->tileSize();
    return tile->style() == TileStyle::grid ? size : QSize(QWIDGETSIZE_MAX, size.height());
}

void TileLayoutItem::setGeometry(const QRect& rect) {
    // `setGeometry()` and `geometry()` must stay inverses: a tile at (20, 20) sized 100 by 50 gets
    // a widget at (15, 15) sized 110 by 60, and is reported as the former.
    const int o = PanelTileView::overhang;
    widget()->setGeometry(rect.adjusted(-o, -o, o, o));
}

QRect TileLayoutItem::geometry() const {
    const int o = PanelTileView::overhang;
    return widget()->geometry().adjusted(o, o, -o, -o);
}
