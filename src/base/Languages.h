#pragma once
// The interface languages: the 26 that can be chosen inside the program, and the manager that applies a
// choice: the bundle whose texts every lookup reads, the stored preference and the platform's
// per-application language list ("AppleLanguages", read at the next start).

#include "platform/api/Bundle.h"

#include <QHashFunctions>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

// One selectable language: the name of its language folder (also the stored preference) and the
// language's own name, shown in the picker.
struct AppLanguage {
    QString code;
    QString autonym;

    const QString& id() const { return code; }
    bool operator==(const AppLanguage&) const = default;
};

inline size_t qHash(const AppLanguage& language, size_t salt = 0) {
    return qHashMulti(salt, language.code, language.autonym);
}

namespace Languages {
// In the picker's order. The system's language is not a row: it is the empty code.
const std::vector<AppLanguage>& all();
}  // namespace Languages

class LanguageManager : public QObject {
    Q_OBJECT
public:
    static LanguageManager& shared();

    // The applied language's code; empty for the system's language. Main thread.
    QString activeCode() const;
    // The bundle the lookups read. Safe from any thread, also while a language is applied.
    std::shared_ptr<const platform::Bundle> bundle() const;
    // True exactly for "ar" and "he".
    bool isRTL() const;

    // Applies a language (the empty code for the system's language). In this order: the bundle and
    // "AppleLanguages" change, `activeCode` takes the code, the preference is stored (with `persist`),
    // then `changed()` tells every view to draw itself again. A code without a language folder keeps the
    // main bundle and leaves "AppleLanguages" alone, yet becomes the active code. Main thread.
    void apply(const QString& code, bool persist = true);
    // Applies the stored preference without storing it again.
    void applyStored();

Q_SIGNALS:
    void activeCodeChanged();
    void changed();

private:
    LanguageManager();

    mutable std::mutex mutex;
    QString appliedCode;
    std::shared_ptr<const platform::Bundle> appliedBundle;
};
