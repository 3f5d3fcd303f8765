#pragma once
// The application's defaults domain: typed values in layers, a registration layer (answers reads,
// never written to disk) below the application layer (persisted as JSON), and above both the values the
// run itself was given (never written to disk either). Thread-safe; reads are served
// from memory; every write is visible at once to every thread and persisted atomically. A write that
// cannot be persisted keeps the values in memory, is logged, and is written with the next write.

#include "platform/api/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

class Defaults {
public:
    // The domain the program uses; its file is set by `setStandardPath` before first use (in memory
    // until then).
    static Defaults& standard();
    // Reads the application layer from `filePath` and persists to it from then on; the registration
    // layer stays. Values set while the domain had no file are kept over the file's and written to it;
    // a switch from one file to another replaces the values with the new file's.
    static void setStandardPath(const QString& filePath);

    // An empty path keeps the domain in memory only. An existing file that does not parse is renamed
    // aside with a time stamp, the domain starts empty, and the system log says so.
    explicit Defaults(const QString& filePath = QString());
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    void registerDefaults(const ValueMap& values);
    // A value for this run only, such as a simulated desktop's forecast address: it answers reads before
    // the application layer's, and is never written to disk nor part of `persistentDomain()`.
    void setRunOverride(const QString& key, const Value& value);

    // The run's override, else the application layer's value, else the registered one.
    std::optional<Value> object(const QString& key) const;

    // Typed reads with the platform's fallbacks. Booleans, integers and reals read as one another
    // (a real read as an integer is truncated); any other kind reads as false, 0 or absent and hides the
    // registered default.
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;
    // Absent unless the value is an array whose every element is a text.
    std::optional<QStringList> stringArrayForKey(const QString& key) const;
    std::optional<ValueList> arrayForKey(const QString& key) const;
    std::optional<ValueMap> dictionaryForKey(const QString& key) const;

    void set(const QString& key, const Value& value);
    void remove(const QString& key);
    // Atomic read-modify-write of the application layer: `change` gets the current application-layer
    // value and answers the new one (absent removes the key). `change` runs with the domain locked and
    // must not use the domain itself.
    void update(const QString& key,
                const std::function<std::optional<Value>(const std::optional<Value>&)>& change);

    // A copy of the application layer.
    ValueMap persistentDomain() const;
    QString filePath() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace platform
