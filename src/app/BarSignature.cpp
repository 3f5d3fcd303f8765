/*
 * Counts the windows that are not skipped per owner in a sorted map, then joins the counts into
 * one text, so the order of the records has no influence on the result.
 */
#include "app/BarSignature.h"

#include <map>

namespace BarSignature {

bool isSkipped(const CaptureEngine::Raw& record) {
    return record.owner == QLatin1String("Brisel") || record.name.startsWith(QLatin1String("Brisel")) ||
           record.name.startsWith(QLatin1String("com.bjango.istatmenus.")) ||
           record.name == QLatin1String("Clock") || record.name == QLatin1String("BentoBox-0");
}

QString of(const std::vector<CaptureEngine::Raw>& records) {
    // Records owned by B, A and B give "A:1,B:2".
    std::map<QString, int> counts;
    for (const CaptureEngine::Raw& record : records) {
        if (!isSkipped(record)) ++counts[record.owner];
    }
    QString signature;
    for (const auto& [owner, count] : counts) {
        if (!signature.isEmpty()) signature += QLatin1Char(',');
        signature += owner + QLatin1Char(':') + QString::number(count);
    }
    return signature;
}

}  // namespace BarSignature
