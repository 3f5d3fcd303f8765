#pragma once
// printf-style formatting without a locale: %@, %d, %i, %ld, %lld, %u, %f, %.Nf, %% and positional
// forms (%1$@). Every conversion is checked against its argument: a conversion that does not fit its
// argument, or has none, is left as written.

#include <QString>

#include <variant>
#include <vector>

namespace platform {

using FormatArg = std::variant<QString, qint64, double>;

QString formatString(const QString& format, const std::vector<FormatArg>& args);

}  // namespace platform
