// The formatter: a format from the input with a text, an integer and a real; nothing it does with them
// may be undefined.

#include "platform/api/Format.h"
#include "FuzzInput.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = fuzz::lines(data, size, 4);
    qint64 integer = 0;
    double real = 0;
    std::memcpy(&integer, parts[1].leftJustified(8, '\0').constData(), sizeof integer);
    std::memcpy(&real, parts[2].leftJustified(8, '\0').constData(), sizeof real);
    const QString format = QString::fromUtf8(parts[0]);
    const std::vector<platform::FormatArg> args = {QString::fromUtf8(parts[3]), integer, real};
    (void)platform::formatString(format, args);
    (void)platform::formatString(format, {real, integer});
    (void)platform::formatString(format, {});
    return 0;
}
