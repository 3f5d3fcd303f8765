#pragma once
// Lays tiles out like words in a paragraph: left to right, each at its own ideal size, wrapping to a new
// line when the next tile would cross the right edge (a tile that ends exactly on it stays; the first
// tile of a line stays even when it is wider). A line is as tall as its tallest tile, and every tile of
// a line has its top at the line's top. It answers the two questions a layout answers, how big the
// arrangement is for a proposed width and where each tile goes, by the same walk and without a cache.
// In a right-to-left layout the places are mirrored.

#include <QLayout>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class TileFlow : public QLayout {
public:
    explicit TileFlow(double spacing = 10, double lineSpacing = 12, QWidget* parent = nullptr);
    ~TileFlow() override;

    double tileSpacing() const { return gap; }
    double lineSpacing() const { return lineGap; }

    // The size of the arrangement of tiles of these ideal sizes for a proposed width (320 when none is
    // proposed): the width itself, and the height of the lines.
    static QSizeF sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& sizes,
                               double spacing, double lineSpacing);
    // Where each tile goes inside `bounds`.
    static std::vector<QRectF> placeSubviews(const QRectF& bounds, const std::vector<QSizeF>& sizes,
                                             double spacing, double lineSpacing);

    // QLayout
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSizeF idealSize(size_t index) const;
    double gap;
    double lineGap;
    std::vector<QLayoutItem*> items;
};
