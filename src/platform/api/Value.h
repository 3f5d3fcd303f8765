#pragma once
// A property-list value: boolean, integer, real, text, array or dictionary. Integer and real stay apart,
// and every array element keeps its own kind, so readers can tell a mistyped value from a missing one.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<QString, Value>;

class Value {
public:
    enum class Kind { Bool, Integer, Real, Text, Array, Dictionary };

    Value() : data(false) {}
    Value(bool b) : data(b) {}
    Value(int i) : data(static_cast<qint64>(i)) {}
    Value(qint64 i) : data(i) {}
    Value(unsigned int i) : data(static_cast<qint64>(i)) {}
    Value(double d) : data(d) {}
    Value(const QString& s) : data(s) {}
    Value(const char* s) : data(QString::fromUtf8(s)) {}
    Value(ValueList list) : data(std::make_shared<const ValueList>(std::move(list))) {}
    Value(ValueMap map) : data(std::make_shared<const ValueMap>(std::move(map))) {}

    Kind kind() const { return static_cast<Kind>(data.index()); }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isText() const { return kind() == Kind::Text; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // Typed views: absent when the value is of another kind.
    std::optional<bool> toBool() const;
    std::optional<qint64> toInteger() const;  // integers only
    std::optional<double> toReal() const;     // reals only
    std::optional<double> toNumber() const;   // integer or real (not boolean)
    std::optional<QString> toText() const;
    const ValueList* toArray() const;
    const ValueMap* toDictionary() const;

    // A dictionary entry, absent when this is no dictionary or has no such key.
    const Value* find(const QString& key) const;

    bool operator==(const Value& other) const;

private:
    std::variant<bool, qint64, double, QString, std::shared_ptr<const ValueList>,
                 std::shared_ptr<const ValueMap>>
        data;
};

// JSON form: integers without a decimal point, reals always with one.
QByteArray toJson(const Value& value, bool compact = true);
// A `null` is no value and fails the reading; with `leftOut`, a `null` in an array or dictionary is left
// out of it instead and its place appended as a JSON pointer ("/key/0"), and only a document that is
// nothing but `null` fails. `leftOut` may hold places from a reading that failed later.
std::optional<Value> fromJson(const QByteArray& json, QString* error = nullptr,
                              QStringList* leftOut = nullptr);

}  // namespace platform
