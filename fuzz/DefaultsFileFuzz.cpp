// The defaults file: any content reads without harm; what reads as values is a dictionary that survives
// being written and read again, and a file that does not read is set aside, never lost.

#include "platform/core/DefaultsFile.h"
#include "FuzzInput.h"
#include "platform/api/Value.h"
#include "platform/core/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A file that does not read is named aside after the time source's clock.
    static const platform::VirtualTime& time = platform::VirtualTime::install();
    (void)time;
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/defaults.json");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(fuzz::bytes(data, size));
    }
    const platform::DefaultsFileContents contents = platform::readDefaultsFile(path);
    const std::optional<platform::Value> back =
        platform::fromJson(platform::toJson(platform::Value(contents.values), false));
    fuzz::require(back && back->toDictionary(), "the values read are a dictionary that reads again");
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    if (contents.values.empty() && size > 0 && !QFile::exists(path)) {
        fuzz::require(!left.isEmpty(), "a file that does not read is kept aside");
    }
    for (const QString& name : left) QFile::remove(folder.path() + u'/' + name);
    return 0;
}
