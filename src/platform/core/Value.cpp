/*
 * Gives typed access to a value that holds one of several kinds of data, and compares two such
 * values. The accessors don't convert between kinds: asking for the wrong one gives nothing or a
 * null pointer, with toNumber as the one exception that takes integers and reals alike. Arrays and
 * dictionaries are held through shared pointers to const data and handed out as plain pointers.
 */
#include "platform/api/Value.h"

namespace platform {

std::optional<bool> Value::toBool() const {
    if (const bool* b = std::get_if<bool>(&data)) return *b;
    return std::nullopt;
}

std::optional<qint64> Value::toInteger() const {
    if (const qint64* i = std::get_if<qint64>(&data)) return *i;
    return std::nullopt;
}

std::optional<double> Value::toReal() const {
    if (const double* d = std::get_if<double>(&data)) return *d;
    return std::nullopt;
}

std::optional<double> Value::toNumber() const {
    // Integers beyond 2^53 in size may be rounded here, so exact work needs toInteger.
    if (const qint64* i = std::get_if<qint64>(&data)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&data)) return *d;
    return std::nullopt;
}

std::optional<QString> Value::toText() const {
    if (const QString* s = std::get_if<QString>(&data)) return *s;
    return std::nullopt;
}

const ValueList* Value::toArray() const {
    // The caller gets no ownership: the pointer is good only while some value still holds the
    // list.
    if (const auto* list = std::get_if<std::shared_ptr<const ValueList>>(&data)) return list->get();
    return nullptr;
}

const ValueMap* Value::toDictionary() const {
    if (const auto* map = std::get_if<std::shared_ptr<const ValueMap>>(&data)) return map->get();
    return nullptr;
}

const Value* Value::find(const QString& key) const {
    const ValueMap* map = toDictionary();
    // Null stands both for a value that is no dictionary and for a missing key.
    if (!map) return nullptr;
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

bool Value::operator==(const Value& other) const {
    // The integer 3 and the real 3.0 therefore differ.
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::Bool:
            return *toBool() == *other.toBool();
        case Kind::Integer:
            return *toInteger() == *other.toInteger();
        case Kind::Real:
            // Plain floating-point comparison: NaN differs from itself, and 0.0 equals -0.0.
            return *toReal() == *other.toReal();
        case Kind::Text:
            return std::get<QString>(data) == std::get<QString>(other.data);
        case Kind::Array: {
            const ValueList* a = toArray();
            const ValueList* b = other.toArray();
            // Two values sharing one list are equal without a walk through it, even if it contains
            // a NaN.
            return a == b || *a == *b;
        }
        case Kind::Dictionary: {
            const ValueMap* a = toDictionary();
            const ValueMap* b = other.toDictionary();
            return a == b || *a == *b;
        }
    }
    return false;
}

}  // namespace platform
