// The main bundle's language is fixed when it is first used, so this runs in its own executable.

#include "platform/api/Bundle.h"
#include "platform/api/Defaults.h"

#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::Bundle;
using platform::Defaults;
using platform::Value;
using platform::ValueList;

TEST(MainBundleTest, TakesTheFirstStoredLanguageWithAFolderOnceAtFirstUse) {
    Defaults::standard().set("AppleLanguages", Value(ValueList{"xx", 7, "de-DE", "fr"}));
    const auto main = Bundle::main();
    EXPECT_EQ(main->language(), QStringLiteral("de"));

    QFile file(":/resources/de.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto german = platform::StringTable::parse(file.readAll()).value("menu.quit");
    ASSERT_TRUE(german);
    EXPECT_EQ(main->localizedString("menu.quit"), *german);

    // Later changes of the stored languages take effect at the next start only.
    Defaults::standard().set("AppleLanguages", Value(ValueList{"fr"}));
    EXPECT_EQ(Bundle::main()->language(), QStringLiteral("de"));
    EXPECT_EQ(Bundle::main()->localizedString("menu.quit"), *german);
}
