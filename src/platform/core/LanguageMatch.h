#pragma once
// Choosing a bundle's language folder from preferred language codes. Codes arrive in several spellings
// ("pt-BR", "pt_BR", "de_DE.UTF-8", "zh-Hant-TW"); they match folders by language, script and region.

#include <QString>
#include <QStringList>

namespace platform {

// The folder code in `available` that serves `preferred`, empty when none does. Tried in turn: the
// code itself, its language with script and region, with script, with region, the language alone, and
// any folder of the same language. Chinese without a script takes it from the region (TW, HK, MO:
// traditional; otherwise simplified).
QString matchLanguage(const QString& preferred, const QStringList& available);

// The first of `stored`, then of `session`, that matches a folder; else "en".
QString chooseLanguage(const QStringList& stored, const QStringList& session, const QStringList& available);

}  // namespace platform
