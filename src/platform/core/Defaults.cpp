#include "platform/api/Defaults.h"

#include "platform/api/AtomicFile.h"
#include "platform/api/SystemLog.h"
#include "platform/core/DefaultsFile.h"

#include <QHash>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

using Layer = QHash<QString, Value>;

Layer hashed(const ValueMap& map) {
    Layer layer;
    layer.reserve(static_cast<qsizetype>(map.size()));
    for (const auto& [key, value] : map) layer.insert(key, value);
    return layer;
}

ValueMap sorted(const Layer& layer) {
    ValueMap map;
    for (auto it = layer.cbegin(); it != layer.cend(); ++it) map.emplace(it.key(), it.value());
    return map;
}

}  // namespace

// Two locks: `mutex` guards the values and is held only for memory work, so reads never wait for the
// disk; `fileMutex` orders the writers of the file. A writer that finds the file already holding the
// newest generation has nothing to do; one that fails leaves `writtenGeneration` behind, so the next
// write of any key writes everything again.
struct Defaults::State {
    mutable std::mutex mutex;
    // Hashed, so a read costs one lookup per layer. A layer is never copied out of the lock: its copies
    // would share data that the next write changes in place.
    Layer registered;
    Layer application;
    Layer overrides;
    QString path;
    quint64 generation = 0;

    std::mutex fileMutex;
    quint64 writtenGeneration = 0;
    bool setAsidePending = false;
    // Set from a failed write until one succeeds: a failure that lasts (a full disk, a folder that
    // cannot be written) is logged once, however often its cause is worded differently.
    bool writeFailing = false;

    // The value that answers a read: the run's override, else the application layer's, else the
    // registered one. `mutex` held.
    const Value* lookup(const QString& key) const {
        if (!overrides.isEmpty()) {
            auto it = overrides.constFind(key);
            if (it != overrides.constEnd()) return &it.value();
        }
        auto it = application.constFind(key);
        if (it != application.constEnd()) return &it.value();
        it = registered.constFind(key);
        return it != registered.constEnd() ? &it.value() : nullptr;
    }

    std::optional<Value> read(const QString& key) const {
        std::lock_guard lock(mutex);
        const Value* value = lookup(key);
        return value ? std::optional<Value>(*value) : std::nullopt;
    }

    void persist();
    void load(const QString& newPath);
};

namespace {

// `update` calls its function with the values locked; a call back into the same store from there would
// deadlock, so it is stopped with a message instead.
thread_local const void* storeInUpdate = nullptr;

void checkNotInUpdate(const void* state) {
    if (storeInUpdate == state) {
        std::fprintf(stderr, "brisel: a defaults update() function used its own store\n");
        std::abort();
    }
}

void logAll(const QStringList& messages) {
    for (const QString& message : messages) systemLog(message);
}

qint64 truncatedInteger(double real) {
    if (std::isnan(real)) return 0;
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (real >= limit) return std::numeric_limits<qint64>::max();
    if (real < -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(real);
}

}  // namespace

void Defaults::State::persist() {
    QStringList messages;
    {
        std::lock_guard fileLock(fileMutex);
        ValueMap snapshot;
        QString target;
        quint64 snapshotGeneration = 0;
        {
            std::lock_guard lock(mutex);
            if (path.isEmpty() || writtenGeneration == generation) return;
            snapshot = sorted(application);
            target = path;
            snapshotGeneration = generation;
        }

        QString error;
        bool written = false;
        if (setAsidePending) {
            QString keptAs;
            if (setDefaultsFileAside(target, &keptAs, &error)) {
                setAsidePending = false;
                if (!keptAs.isEmpty())
                    messages << QStringLiteral("Defaults file %1 could not be read; it is kept as %2")
                                    .arg(target, keptAs);
            } else {
                error = QStringLiteral("the unreadable file cannot be renamed aside (%1)").arg(error);
            }
        }
        if (!setAsidePending) {
            QByteArray json = toJson(Value(std::move(snapshot)), false);
            json.append('\n');
            written = writeFileAtomically(target, json, &error);
        }

        if (written) {
            writtenGeneration = snapshotGeneration;
            if (writeFailing) {
                messages << QStringLiteral("Defaults file %1 is written again").arg(target);
                writeFailing = false;
            }
        } else if (!writeFailing) {
            // Logged when the failure begins, not on every write while it lasts.
            messages << QStringLiteral(
                            "Defaults file %1 cannot be written (%2); the values are kept in memory "
                            "and written with the next change")
                            .arg(target, error);
            writeFailing = true;
        }
    }
    logAll(messages);
}

void Defaults::State::load(const QString& newPath) {
    QStringList messages;
    bool mustWrite = false;
    {
        std::lock_guard fileLock(fileMutex);
        DefaultsFileContents contents =
            newPath.isEmpty() ? DefaultsFileContents{} : readDefaultsFile(newPath);
        messages = contents.messages;
        std::lock_guard lock(mutex);
        if (newPath.isEmpty()) {
            // Memory only from now on; the values stay.
        } else if (path.isEmpty()) {
            // Values set before the store had a file are newer than the file's.
            Layer merged = hashed(contents.values);
            for (auto it = application.cbegin(); it != application.cend(); ++it)
                merged.insert(it.key(), it.value());
            mustWrite = !application.isEmpty();
            application = std::move(merged);
        } else {
            application = hashed(contents.values);
        }
        path = newPath;
        ++generation;
        writtenGeneration = mustWrite ? generation - 1 : generation;
        setAsidePending = contents.setAsidePending;
        writeFailing = false;
    }
    logAll(messages);
    if (mustWrite) persist();
}

Defaults& Defaults::standard() {
    static Defaults domain;
    return domain;
}

void Defaults::setStandardPath(const QString& filePath) {
    checkNotInUpdate(standard().state.get());
    standard().state->load(filePath);
}

Defaults::Defaults(const QString& filePath) : state(std::make_unique<State>()) {
    if (!filePath.isEmpty()) state->load(filePath);
}

Defaults::~Defaults() {
    // A write that failed is tried once more.
    state->persist();
}

void Defaults::registerDefaults(const ValueMap& values) {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    for (const auto& [key, value] : values) state->registered.insert(key, value);
}

void Defaults::setRunOverride(const QString& key, const Value& value) {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    state->overrides.insert(key, value);
}

std::optional<Value> Defaults::object(const QString& key) const {
    checkNotInUpdate(state.get());
    return state->read(key);
}

bool Defaults::boolForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    const Value* value = state->lookup(key);
    if (!value) return false;
    if (auto b = value->toBool()) return *b;
    if (auto i = value->toInteger()) return *i != 0;
    if (auto d = value->toReal()) return *d != 0.0;
    return false;
}

qint64 Defaults::integerForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    const Value* value = state->lookup(key);
    if (!value) return 0;
    if (auto i = value->toInteger()) return *i;
    if (auto d = value->toReal()) return truncatedInteger(*d);
    if (auto b = value->toBool()) return *b ? 1 : 0;
    return 0;
}

double Defaults::doubleForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    const Value* value = state->lookup(key);
    if (!value) return 0.0;
    if (auto n = value->toNumber()) return *n;
    if (auto b = value->toBool()) return *b ? 1.0 : 0.0;
    return 0.0;
}

std::optional<QString> Defaults::stringForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    const Value* value = state->lookup(key);
    return value ? value->toText() : std::nullopt;
}

// The array readers copy only the value (a shared handle) under the lock and build their result after.
std::optional<QStringList> Defaults::stringArrayForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    const std::optional<Value> value = state->read(key);
    const ValueList* list = value ? value->toArray() : nullptr;
    if (!list) return std::nullopt;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(list->size()));
    for (const Value& element : *list) {
        std::optional<QString> text = element.toText();
        if (!text) return std::nullopt;
        texts.append(std::move(*text));
    }
    return texts;
}

std::optional<ValueList> Defaults::arrayForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    const std::optional<Value> value = state->read(key);
    const ValueList* list = value ? value->toArray() : nullptr;
    return list ? std::optional<ValueList>(*list) : std::nullopt;
}

std::optional<ValueMap> Defaults::dictionaryForKey(const QString& key) const {
    checkNotInUpdate(state.get());
    const std::optional<Value> value = state->read(key);
    const ValueMap* map = value ? value->toDictionary() : nullptr;
    return map ? std::optional<ValueMap>(*map) : std::nullopt;
}

void Defaults::set(const QString& key, const Value& value) {
    checkNotInUpdate(state.get());
    {
        std::lock_guard lock(state->mutex);
        auto it = state->application.find(key);
        if (it == state->application.end()) {
            state->application.insert(key, value);
            ++state->generation;
        } else if (!(it.value() == value)) {
            it.value() = value;
            ++state->generation;
        }
    }
    state->persist();
}

void Defaults::remove(const QString& key) {
    checkNotInUpdate(state.get());
    {
        std::lock_guard lock(state->mutex);
        if (state->application.remove(key)) ++state->generation;
    }
    state->persist();
}

void Defaults::update(const QString& key,
                      const std::function<std::optional<Value>(const std::optional<Value>&)>& change) {
    checkNotInUpdate(state.get());
    {
        std::lock_guard lock(state->mutex);
        auto it = state->application.find(key);
        const std::optional<Value> current =
            it == state->application.end() ? std::nullopt : std::optional<Value>(it.value());
        storeInUpdate = state.get();
        std::optional<Value> next;
        try {
            next = change(current);
        } catch (...) {
            storeInUpdate = nullptr;
            throw;
        }
        storeInUpdate = nullptr;
        if (next) {
            if (it == state->application.end()) {
                state->application.insert(key, std::move(*next));
                ++state->generation;
            } else if (!(it.value() == *next)) {
                it.value() = std::move(*next);
                ++state->generation;
            }
        } else if (it != state->application.end()) {
            state->application.erase(it);
            ++state->generation;
        }
    }
    state->persist();
}

ValueMap Defaults::persistentDomain() const {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    return sorted(state->application);
}

QString Defaults::filePath() const {
    checkNotInUpdate(state.get());
    std::lock_guard lock(state->mutex);
    return state->path;
}

}  // namespace platform
