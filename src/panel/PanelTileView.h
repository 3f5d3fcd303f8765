#pragma once
// One tile of the overflow panel, in any tile style: a button whose face is the tile's look, which runs
// its activation on a click, grows by 3 % and shows the pointing-hand cursor while the pointer is over
// it, and draws one of four looks chosen by the style (dashboard, capsules, grid, strip). It also
// computes the values the looks share from its content.
//
// The widget stands `overhang` points beyond the tile on every side, so that the grown tile is not cut
// off; layouts place it through `TileLayoutItem`, which deals in the tile's own rectangle. At rest the
// overhang is masked out, so a neighbour's margin never takes the pointer.
//
// Item tiles can be dragged (their key as plain text) and take drops of such text.

#include "base/Preferences.h"
#include "panel/TileContent.h"
#include "panel/TileHover.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidgetItem>

#include <functional>
#include <optional>

namespace platform::ui {
class PointingHandOnHover;
}

// The look a tile draws, chosen by its style and content.
enum class TileLook { ring, plainCapsule, tintedCapsule, valueGlyph, grid, strip };

class PanelTileView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int overhang = 5;

    // A new tile with a hover state of its own (off).
    PanelTileView(TileContent content, TileStyle style, std::function<void()> onActivate,
                  QWidget* parent = nullptr);
    // A tile that shares a hover state kept by its caller (the panel keeps one per tile across its
    // evaluations, so that a tile under a resting pointer stays highlighted).
    PanelTileView(TileContent content, TileStyle style, std::function<void()> onActivate, TileHover* hover,
                  QWidget* parent = nullptr);
    ~PanelTileView() override;

    const TileContent& content() const { return tileContent; }
    // New content of the same tile (a new sample of the figures): repainted, the hover state kept.
    void setContent(TileContent content);
    TileStyle style() const { return tileStyle; }
    TileHover& hover() const { return *hoverState; }

    // Item tiles: the text a drag carries, and what a drop of text does.
    void setDragText(const QString& text);
    void setOnDrop(std::function<void(const QString& text)> onDrop);

    // --- derived values
    QColor accent() const;
    std::optional<QString> symbol() const;
    QString titleText() const;
    std::optional<QString> subtitleText() const;
    std::optional<double> statValue() const;
    std::optional<QImage> itemImage() const;
    bool isValueGlyph() const;
    QString monogram() const;
    QColor tileFill() const;
    // The strip's trailing text.
    std::optional<QString> stripTrailing() const;
    TileLook look() const { return lookFor(tileStyle, tileContent); }

    static QString rate(double megabytesPerSecond);
    static TileLook lookFor(TileStyle style, const TileContent& content);
    // The tile's size at rest without its overhang, for the look; a width of 0 means "as wide as the
    // place it is given".
    QSize tileSize() const;
    // The tile's rectangle inside the widget.
    QRect tileRect() const;

    // How far the hover animation has come, 0 to 1 (0.12 s, ease-out).
    double hoverProgress() const { return progress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void init(std::function<void()> onActivate);
    void hoverChanged();
    void updateMask();
    // Interpolates between the rest and the hovered value by the animation's progress.
    double byHover(double rest, double hovered) const { return rest + (hovered - rest) * progress; }

    void paintRingTile(QPainter& painter, const QRectF& rect) const;
    void paintRing(QPainter& painter, const QRectF& box, double value) const;
    void paintCapsuleRow(QPainter& painter, const QRectF& rect, bool tinted) const;
    void paintBadge(QPainter& painter, const QRectF& box, bool filled) const;
    void paintValueGlyphTile(QPainter& painter, const QRectF& rect) const;
    void paintGridTile(QPainter& painter, const QRectF& rect) const;
    void paintRawGlyph(QPainter& painter, const QRectF& box) const;
    void paintStripTile(QPainter& painter, const QRectF& rect) const;
    QSize measureTile() const;

    TileContent tileContent;
    TileStyle tileStyle;
    std::function<void()> activate;
    QPointer<TileHover> hoverState;
    bool ownsHover = false;
    double progress = 0;
    QVariantAnimation hoverAnimation;
    platform::ui::PointingHandOnHover* cursor = nullptr;
    QString dragText;
    std::function<void(const QString&)> onDrop;
    QPoint pressPoint;
    // The tile's size until its content changes: layouts ask for it many times in one pass.
    mutable std::optional<QSize> measuredSize;
};

// The accent colour of an item tile, from keywords in its label.
QColor tileAccent(const QString& label);

// The first character (grapheme) of a title, upper-cased as a text ('ß' gives "SS"), or "•" for an empty
// title.
QString monogramOf(const QString& title);

// The percent of a figure as a whole number, halves away from zero; absent for a value that is not a
// finite number or does not fit one.
std::optional<qint64> wholePercent(double value);

// Places a tile by its own rectangle: its size hint and geometry leave the overhang out.
class TileLayoutItem : public QWidgetItem {
public:
    explicit TileLayoutItem(PanelTileView* tile) : QWidgetItem(tile) {}
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;
};
