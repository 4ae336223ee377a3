// The engine's variant value: none, bool, integer, double, text, a list or a text-keyed map.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Value;
/// An ordered list of values.
using ValueVector = std::vector<Value>;
/// Values by text key. Keys stay sorted, so walks over a map and the files written from it are
/// the same on every run; `find` and `count` take a string_view without building a string.
using ValueMap = std::map<std::string, Value, std::less<>>;

/// One value of any of the engine's kinds. Copies are deep; a moved-from value is none.
/// The `as...` getters convert between the scalar kinds and never fail: what cannot be converted
/// gives the kind's empty value (false, 0, 0.0, "", an empty list or map).
class Value {
public:
    enum class Type : uint8_t { kNone, kBool, kInteger, kDouble, kString, kVector, kMap };

    /// The shared none value, for getters that hand out a reference to a missing entry.
    static const Value Null;

    constexpr Value() noexcept : type_(Type::kNone), integer_(0) {}
    Value(std::nullptr_t) noexcept : Value() {}  // NOLINT: implicit, like the other kinds
    Value(bool value) noexcept : type_(Type::kBool), boolean_(value) {}  // NOLINT
    /// Every integer type is held as a signed 64-bit number (larger unsigned values wrap).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T value) noexcept : type_(Type::kInteger), integer_(static_cast<int64_t>(value)) {}  // NOLINT
    template <std::floating_point T>
    Value(T value) noexcept : type_(Type::kDouble), double_(static_cast<double>(value)) {}  // NOLINT
    /// Text; a null pointer gives none.
    Value(const char* text);       // NOLINT
    Value(std::string_view text);  // NOLINT
    Value(std::string text);       // NOLINT: by value, so copies and moves both fit
    Value(ValueVector list);       // NOLINT
    Value(ValueMap map);           // NOLINT

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::kNone; }
    bool isBool() const { return type_ == Type::kBool; }
    bool isInteger() const { return type_ == Type::kInteger; }
    bool isDouble() const { return type_ == Type::kDouble; }
    /// Integer or double.
    bool isNumber() const { return type_ == Type::kInteger || type_ == Type::kDouble; }
    bool isString() const { return type_ == Type::kString; }
    bool isVector() const { return type_ == Type::kVector; }
    bool isMap() const { return type_ == Type::kMap; }

    /// Numbers: not zero. Text: false for "", "false" (any case) and text that reads as the
    /// number zero ("0", "0.0"); true otherwise. None, lists and maps: false.
    bool asBool() const;
    /// Doubles are cut toward zero and clamped to the range (NaN gives 0); text is read from its
    /// leading number ("42px" gives 42, "1e3" gives 1000, "abc" gives 0); true is 1.
    int asInt() const;
    int64_t asInt64() const;
    unsigned asUnsignedInt() const;  ///< asInt64 clamped to 0..UINT_MAX.
    float asFloat() const;
    /// Text is read from its leading decimal number ("2.5 s" gives 2.5); no number gives 0.
    double asDouble() const;
    /// Bools as "true"/"false", integers in decimal, doubles in the shortest form that reads back
    /// to the same number ("0.1", "3", "1e+21"); none, lists and maps as "".
    std::string asString() const;
    /// The held text without a copy; the empty text for any other kind.
    const std::string& stringRef() const;

    /// The held list, or an empty one for any other kind.
    const ValueVector& asValueVector() const;
    /// The held list for changing it; any other kind is first replaced by an empty list.
    ValueVector& asValueVector();
    /// The held map, or an empty one for any other kind.
    const ValueMap& asValueMap() const;
    /// The held map for changing it; any other kind is first replaced by an empty map.
    ValueMap& asValueMap();

    /// Makes the value none.
    void clear();

    /// Same kind and same content, deeply. An integer never equals a double; two NaNs are equal,
    /// so a value always equals its own copy.
    bool operator==(const Value& other) const;

private:
    void destroy() noexcept;
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type type_;
    union {
        bool boolean_;
        int64_t integer_;
        double double_;
        std::string string_;
        ValueVector* vector_;
        ValueMap* map_;
    };
};

/// The entry of a map under a key, or `Value::Null` when there is none.
const Value& valueAt(const ValueMap& map, std::string_view key);

}  // namespace eng
