// The flow layout of tiles: the two questions on the cases that matter, and the layout inside a widget
// (its height for a width, its places, mirrored right to left).

#include "panel/TileFlow.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

std::vector<QSizeF> sizes(std::initializer_list<QSizeF> list) { return list; }

TEST(TileFlow, AnswersTheSizeForAProposedWidth) {
    struct Case {
        std::optional<double> width;
        std::vector<QSizeF> tiles;
        QSizeF size;
    };
    const Case cases[] = {
        {std::nullopt, {}, {320, 0}},
        {170, {}, {170, 0}},
        {170, sizes({{50, 30}, {50, 30}, {50, 30}, {50, 30}}), {170, 72}},
        {300, sizes({{400, 20}}), {300, 20}},
        {1000, sizes({{50, 30}, {50, 10}}), {1000, 30}},
        {100, sizes({{50, 30}, {50, 10}, {60, 5}}), {100, 30 + 12 + 10 + 12 + 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileFlow::sizeThatFits(c.width, c.tiles, 10, 12), c.size) << c.width.value_or(-1);
    }
}

TEST(TileFlow, PlacesTilesLineByLine) {
    const auto places = TileFlow::placeSubviews(QRectF(5, 7, 170, 500),
                                                sizes({{50, 30}, {50, 30}, {50, 30}, {50, 30}}), 10, 12);
    ASSERT_EQ(places.size(), 4u);
    // 120 + 50 = 170 ends exactly on the edge and stays on the line.
    EXPECT_EQ(places[0], QRectF(5, 7, 50, 30));
    EXPECT_EQ(places[1], QRectF(65, 7, 50, 30));
    EXPECT_EQ(places[2], QRectF(125, 7, 50, 30));
    EXPECT_EQ(places[3], QRectF(5, 49, 50, 30));
    // Tiles of one line share its top, however tall each is.
    const auto mixed =
        TileFlow::placeSubviews(QRectF(0, 0, 200, 100), sizes({{40, 10}, {40, 50}, {40, 20}}), 10, 12);
    EXPECT_EQ(mixed[0].top(), 0);
    EXPECT_EQ(mixed[2].top(), 0);
    // The same tiles measured at a width and placed in bounds of that width give the same lines.
    const auto tiles = sizes({{60, 20}, {70, 20}, {80, 20}, {30, 20}});
    const QSizeF measured = TileFlow::sizeThatFits(200, tiles, 7, 7);
    const auto placed = TileFlow::placeSubviews(QRectF(QPointF(0, 0), measured), tiles, 7, 7);
    EXPECT_EQ(placed.back().bottom(), measured.height());
}

class Fixed : public QWidget {
public:
    explicit Fixed(QSize size) : size(size) {}
    QSize sizeHint() const override { return size; }

private:
    QSize size;
};

TEST(TileFlow, LaysOutAWidgetAndMirrorsRightToLeft) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        host.setLayoutDirection(direction);
        auto* flow = new TileFlow(7, 7, &host);
        std::vector<Fixed*> tiles;
        for (int i = 0; i < 5; ++i) {
            tiles.push_back(new Fixed(QSize(52, 52)));
            flow->addWidget(tiles.back());
        }
        EXPECT_TRUE(flow->hasHeightForWidth());
        // 52 + 7 + 52 + 7 + 52 + 7 + 52 = 229: four on a line at 230, the fifth below.
        EXPECT_EQ(flow->heightForWidth(230), 52 + 7 + 52);
        EXPECT_EQ(flow->heightForWidth(500), 52);
        host.resize(230, 111);
        flow->setGeometry(QRect(0, 0, 230, 111));
        const bool rtl = direction == Qt::RightToLeft;
        EXPECT_EQ(tiles[0]->geometry(), rtl ? QRect(178, 0, 52, 52) : QRect(0, 0, 52, 52));
        EXPECT_EQ(tiles[4]->geometry(), rtl ? QRect(178, 59, 52, 52) : QRect(0, 59, 52, 52));
    }
}

}  // namespace
