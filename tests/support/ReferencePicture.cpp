/*
 * Compares a picture pixel by pixel with a PNG stored under the source tree, or stores it there
 * when asked to. The checks go from cheap to costly: missing reference, then size, then pixels,
 * and the first that fails gives the answer.
 */
#include "support/ReferencePicture.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

namespace testSupport {

std::optional<QString> compareWithReference(const QImage& picture, const QString& relativeFolder,
                                            const QString& name) {
    // BRISEL_SOURCE_DIR must hold the root of the source tree.
    const QString folder =
        QString::fromLocal8Bit(std::getenv("BRISEL_SOURCE_DIR")) + QLatin1Char('/') + relativeFolder;
    const QString path = folder + QLatin1Char('/') + name;
    if (qEnvironmentVariable("BRISEL_UPDATE_REFERENCES") == u"1") {
        QDir().mkpath(folder);
        picture.save(path, "PNG");
        return std::nullopt;
    }
    // Both pictures take the same 32-bit format, so that their lines can be read as QRgb below. A
    // file that can't be loaded stays null through the conversion.
    const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (reference.isNull()) return QStringLiteral("no reference %1").arg(path);
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    // The loops use the actual picture's bounds for both, so the sizes must agree first.
    if (actual.size() != reference.size()) return QStringLiteral("sizes differ");
    // A pixel differs when a channel is off by more than 40 levels; more than 32 such pixels fail.
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // The largest of the four channel differences counts, not their sum: red off by 30 and
            // blue by 45 gives 45, one differing pixel, while 40 in all four gives none.
            const int distance =
                std::max({std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                          std::abs(qBlue(a[x]) - qBlue(r[x])), std::abs(qAlpha(a[x]) - qAlpha(r[x]))});
            if (distance > 40) ++differing;
        }
    }
    if (differing > 32) {
        const QString actualPath = QDir::tempPath() + QLatin1Char('/') + name;
        actual.save(actualPath, "PNG");
        return QStringLiteral("%1 pixels differ from %2 (the picture is in %3)")
            .arg(differing)
            .arg(path, actualPath);
    }
    return std::nullopt;
}

}  // namespace testSupport
