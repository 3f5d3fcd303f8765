#include "platform/ui/WindowShadow.h"

#include "platform/ui/Shapes.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform::ui {

namespace {

struct ShadowLayer {
    double blur;     // standard deviation of the blur, in points
    double offsetY;  // downwards
    double opacity;
};

constexpr std::array<ShadowLayer, 2> kLayers{{{8, 10, 0.30}, {1, 1, 0.18}}};
// How far a layer's blur reaches out: beyond 2.5 standard deviations it adds less than a level.
constexpr int kReach = 20;
constexpr int kTopMargin = 4;
constexpr int kOffset = 10;
// A continuous corner bends over this many radii of each side.
constexpr double kCornerReach = 1.53;

// Widths of three box blurs that together come close to a Gaussian blur of deviation `sigma`.
std::array<int, 3> boxWidths(double sigma) {
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4.0);
    const int smaller = static_cast<int>(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i) widths[static_cast<size_t>(i)] = i < smaller ? lower : upper;
    return widths;
}

// One box blur of width 2r + 1 along `count` values `stride` apart; outside them everything is 0.
void boxBlur(float* values, int count, int stride, int r, std::vector<float>& sums) {
    if (r <= 0) return;
    sums.assign(static_cast<size_t>(count) + 1, 0);
    for (int i = 0; i < count; ++i)
        sums[static_cast<size_t>(i) + 1] = sums[static_cast<size_t>(i)] + values[i * stride];
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int i = 0; i < count; ++i) {
        const int from = std::max(0, i - r);
        const int to = std::min(count, i + r + 1);
        values[i * stride] = (sums[static_cast<size_t>(to)] - sums[static_cast<size_t>(from)]) * scale;
    }
}

// The coverage of `shape` in a `size` canvas, blurred.
std::vector<float> blurredCoverage(const QSize& size, const QPainterPath& shape, double sigma) {
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, Qt::black);
    }
    const int w = size.width();
    const int h = size.height();
    std::vector<float> values(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) values[static_cast<size_t>(y * w + x)] = line[x] / 255.0f;
    }
    std::vector<float> sums;
    for (const int width : boxWidths(sigma)) {
        const int r = (width - 1) / 2;
        for (int y = 0; y < h; ++y) boxBlur(values.data() + y * w, w, 1, r, sums);
        for (int x = 0; x < w; ++x) boxBlur(values.data() + x, h, w, r, sums);
    }
    return values;
}

// The inner part of a prepared picture's side that the corner's shadow still reaches.
int cornerExtent(double radius) {
    return static_cast<int>(std::ceil(kCornerReach * radius)) + kReach + kOffset;
}

QImage preparedPicture(double radius) {
    static QHash<qint64, QImage> prepared;
    const qint64 key = std::llround(radius * 64);
    auto it = prepared.find(key);
    if (it == prepared.end()) {
        const int side = 2 * cornerExtent(radius) + 1;
        it = prepared.insert(key, windowShadowImage(QSizeF(side, side), radius));
    }
    return it.value();
}

}  // namespace

QMargins windowShadowMargins() { return QMargins(kReach, kTopMargin, kReach, kReach + kOffset); }

QImage windowShadowImage(const QSizeF& shape, double radius) {
    const QMargins margins = windowShadowMargins();
    // The layers are worked out on a canvas that holds all of every blur, then cut to the margins.
    const int pad = kReach + kOffset + 2;
    const QSize canvas(static_cast<int>(std::ceil(shape.width())) + 2 * pad,
                       static_cast<int>(std::ceil(shape.height())) + 2 * pad);
    const QRectF at(pad, pad, shape.width(), shape.height());
    std::vector<float> alpha(static_cast<size_t>(canvas.width()) * static_cast<size_t>(canvas.height()), 0);
    for (const ShadowLayer& layer : kLayers) {
        const std::vector<float> coverage = blurredCoverage(
            canvas, continuousRoundedRect(at.translated(0, layer.offsetY), radius), layer.blur);
        for (size_t i = 0; i < alpha.size(); ++i) {
            const float a = coverage[i] * static_cast<float>(layer.opacity);
            alpha[i] = a + alpha[i] * (1 - a);
        }
    }

    const QSize size(canvas.width() - 2 * pad + margins.left() + margins.right(),
                     canvas.height() - 2 * pad + margins.top() + margins.bottom());
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const int left = pad - margins.left();
    const int top = pad - margins.top();
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Above the shape the margin is short: the shadow fades out inside it instead of ending in an
        // edge.
        const float fade =
            y < margins.top() ? (static_cast<float>(y) + 0.5f) / static_cast<float>(margins.top()) : 1;
        for (int x = 0; x < size.width(); ++x) {
            const float a = alpha[static_cast<size_t>((y + top) * canvas.width() + x + left)] * fade;
            line[x] = qRgba(0, 0, 0, std::clamp(static_cast<int>(std::lround(a * 255)), 0, 255));
        }
    }
    // The shape itself stays clear: a translucent window shows what lies behind it, not its shadow.
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(continuousRoundedRect(at.translated(-left, -top), radius), Qt::black);
    return out;
}

void paintWindowShadow(QPainter& painter, const QRectF& shape, double radius) {
    const QMargins margins = windowShadowMargins();
    const int corner = cornerExtent(radius);
    if (shape.width() < 2 * corner + 1 || shape.height() < 2 * corner + 1) {
        // Too small for the prepared picture's corners: this shape's own.
        painter.drawImage(shape.topLeft() - QPointF(margins.left(), margins.top()),
                          windowShadowImage(shape.size(), radius));
        return;
    }
    const QImage picture = preparedPicture(radius);
    // Three columns and three rows in the picture and on the shape: the corners as they stand, the
    // sides stretched from the picture's middle line; the middle, inside the shape, is empty.
    const std::array<double, 4> sourceX{0, double(margins.left() + corner),
                                        double(margins.left() + corner + 1), double(picture.width())};
    const std::array<double, 4> sourceY{0, double(margins.top() + corner), double(margins.top() + corner + 1),
                                        double(picture.height())};
    const std::array<double, 4> targetX{shape.left() - margins.left(), shape.left() + corner,
                                        shape.right() - corner, shape.right() + margins.right()};
    const std::array<double, 4> targetY{shape.top() - margins.top(), shape.top() + corner,
                                        shape.bottom() - corner, shape.bottom() + margins.bottom()};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            if (row == 1 && column == 1) continue;
            painter.drawImage(QRectF(QPointF(targetX[column], targetY[row]),
                                     QPointF(targetX[column + 1], targetY[row + 1])),
                              picture,
                              QRectF(QPointF(sourceX[column], sourceY[row]),
                                     QPointF(sourceX[column + 1], sourceY[row + 1])));
        }
    }
}

QPainterPath windowShadowExtent(const QRectF& shape, double radius) {
    const QMargins m = windowShadowMargins();
    QPainterPath extent =
        continuousRoundedRect(shape.adjusted(-m.left(), -m.top(), m.right(), m.bottom()), radius + kReach);
    return extent.united(continuousRoundedRect(shape, radius));
}

}  // namespace platform::ui
