// Compares a screenshot with its reference image, with a small tolerance for anti-aliasing: images of
// one size whose pixels differ by at most a few levels per channel, and at most a few scattered pixels
// by more. The tolerance stays far below one status item's glyph, so a missing, moved or redrawn item
// fails. Writes a picture of the differing pixels beside the
// screenshot when they differ.
//
//   brisel_image_compare ACTUAL REFERENCE

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A pixel differs when one channel is off by more than this many levels (of 255).
constexpr int kChannelTolerance = 40;
// The images differ when more pixels than this differ.
constexpr qint64 kDifferingPixelTolerance = 32;

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brisel_image_compare ACTUAL REFERENCE\n");
        return 2;
    }
    const QImage actual = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QImage reference = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    if (actual.isNull() || reference.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", actual.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (actual.size() != reference.size()) {
        std::fprintf(stderr, "sizes differ: %dx%d, reference %dx%d\n", actual.width(), actual.height(),
                     reference.width(), reference.height());
        return 1;
    }
    QImage difference(actual.size(), QImage::Format_ARGB32);
    difference.fill(Qt::white);
    qint64 differing = 0;
    int largest = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int distance = channelDistance(a[x], r[x]);
            largest = std::max(largest, distance);
            if (distance > kChannelTolerance) {
                ++differing;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    const double share =
        static_cast<double>(differing) / (static_cast<double>(actual.width()) * actual.height());
    std::printf("%lld pixels differ (%.4f%%), largest channel distance %d\n",
                static_cast<long long>(differing), share * 100.0, largest);
    if (differing > kDifferingPixelTolerance) {
        const QString diffPath = QString::fromLocal8Bit(argv[1]) + QStringLiteral(".diff.png");
        difference.save(diffPath);
        std::fprintf(stderr, "too many pixels differ; see %s\n", qPrintable(diffPath));
        return 1;
    }
    return 0;
}
