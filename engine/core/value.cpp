// The engine's variant value.
#include "engine/core/value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "engine/core/number_text.h"

namespace eng {
namespace {

// One string shared by every caller, built on the first call, so `stringRef` can return a
// reference that stays valid after it returns.
const std::string& emptyString() {
    static const std::string kEmpty;
    return kEmpty;
}

// Casting a double outside the target's range is undefined, so the limits are dealt with before
// the cast. For int, 3e9 gives 2147483647 and -2.9 gives -2; for unsigned, -1.5 gives 0.
template <typename Int>
Int clampToInteger(double value) {
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) return 0;
    // The bounds as doubles: the upper one rounds up to 2^63 (or 2^31), so >= catches it.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

// The bounds are 64-bit so that INT_MIN and UINT_MAX both fit unchanged; low must not exceed high.
int64_t clampTo(int64_t value, int64_t low, int64_t high) {
    return value < low ? low : value > high ? high : value;
}

// Text as a number: the leading number it holds, read as far as it goes.
double textNumber(const std::string& text) {
    return number_text::leadingNumber(text, nullptr);
}

constexpr const char* kSpace = " \t\n\r\f\v";

// The result is a view into the caller's text and must not outlive it; text of nothing but
// whitespace gives an empty view.
std::string_view trimmed(std::string_view text) {
    size_t start = text.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

bool textTruth(const std::string& text) {
    std::string_view word = trimmed(text);
    if (word.empty()) return false;
    // Only a five-letter word can match, so other lengths skip building the lowercase copy.
    if (word.size() == 5) {
        std::string lower;
        // `tolower` is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes.
        for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "false") return false;
    }
    // Only text that is a zero throughout ("0", "0.0") is false; "0 apples" is still text.
    double number = 0;
    return !(number_text::parseReal(word, &number) && number == 0);
}

// The leading integer of a text read exactly (doubles would round those beyond 2^53); false when
// the text starts with something else or the number goes on as a real ("2.5", "1e3").
bool leadingExactInteger(std::string_view text, int64_t* out) {
    size_t start = text.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    size_t end = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Refusing here sends `asInt64` to the double path: "1e3" stops at the "e" and is read there
    // as 1000, where its digits alone would give 1.
    if (end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E')) return false;
    return number_text::parseInteger(text.substr(0, end), out);
}

}  // namespace

// The default constructor is constexpr, so this is initialised before any dynamic initialiser runs
// and other globals may refer to it while they are being set up.
const Value Value::Null;

Value::Value(const char* text) : Value() {
    if (text) {
        // The tag is set only after the string exists. If this allocation throws, the destructor
        // runs, because the delegated constructor has finished, and it must still find a none
        // value.
        new (&string_) std::string(text);
        type_ = Type::kString;
    }
}

Value::Value(std::string_view text) : type_(Type::kString) {
    // The union does not construct its string member; placement new starts its lifetime in the raw
    // storage.
    new (&string_) std::string(text);
}
Value::Value(std::string text) : type_(Type::kString) {
    new (&string_) std::string(std::move(text));
}
Value::Value(ValueVector list) : type_(Type::kVector) {
    // Lists and maps live on the heap and belong to this value alone; `destroy` frees them.
    vector_ = new ValueVector(std::move(list));
}
Value::Value(ValueMap map) : type_(Type::kMap) {
    map_ = new ValueMap(std::move(map));
}

// Delegating first gives `copyFrom` the none value it requires.
Value::Value(const Value& other) : Value() {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept : Value() {
    moveFrom(other);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: the other value may live inside this one (a list assigned its own element).
        Value copy(other);
        // Only the copy above can throw, and until here this value is untouched, so a failed
        // assignment leaves the old content in place.
        destroy();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Value taken;
        taken.moveFrom(other);  // likewise, the other value may be part of this one
        destroy();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() {
    destroy();
}

// The tag tells which union member is alive, so it must match the storage at every call. Deleting
// a list or map destroys the values inside, which come back here one nesting level down.
void Value::destroy() noexcept {
    switch (type_) {
        case Type::kString:
            string_.~basic_string();
            break;
        case Type::kVector:
            delete vector_;
            break;
        case Type::kMap:
            delete map_;
            break;
        default:
            break;
    }
    // Back to a valid none, so the value can be refilled by `copyFrom` or `moveFrom`, or destroyed
    // again without a double free.
    type_ = Type::kNone;
    integer_ = 0;
}

void Value::copyFrom(const Value& other) {
    // Called on a none value only.
    switch (other.type_) {
        case Type::kNone:
            return;
        case Type::kBool:
            boolean_ = other.boolean_;
            break;
        case Type::kInteger:
            integer_ = other.integer_;
            break;
        case Type::kDouble:
            double_ = other.double_;
            break;
        case Type::kString:
            new (&string_) std::string(other.string_);
            break;
        case Type::kVector:
            // Copying the vector runs the copy constructor of each element, which is what makes
            // nested lists and maps deep copies.
            vector_ = new ValueVector(*other.vector_);
            break;
        case Type::kMap:
            map_ = new ValueMap(*other.map_);
            break;
    }
    // Set last: if an allocation above throws, the tag still says none and the destructor leaves
    // the unset member alone.
    type_ = other.type_;
}

void Value::moveFrom(Value& other) noexcept {
    // Called on a none value only; leaves the other one none.
    switch (other.type_) {
        case Type::kNone:
            return;
        case Type::kBool:
            boolean_ = other.boolean_;
            break;
        case Type::kInteger:
            integer_ = other.integer_;
            break;
        case Type::kDouble:
            double_ = other.double_;
            break;
        case Type::kString:
            new (&string_) std::string(std::move(other.string_));
            break;
        case Type::kVector:
            // The pointer changes hands and the elements stay where they are, so references to
            // them remain valid.
            vector_ = std::exchange(other.vector_, nullptr);
            break;
        case Type::kMap:
            map_ = std::exchange(other.map_, nullptr);
            break;
    }
    type_ = other.type_;
    other.destroy();  // a taken list or map pointer is null now, and deleting null is nothing
}

bool Value::asBool() const {
    switch (type_) {
        case Type::kBool:
            return boolean_;
        case Type::kInteger:
            return integer_ != 0;
        case Type::kDouble:
            return double_ != 0;  // NaN is not zero, so it is true
        case Type::kString:
            return textTruth(string_);
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::kBool:
            return boolean_ ? 1 : 0;
        case Type::kInteger:
            return integer_;
        case Type::kDouble:
            return clampToInteger<int64_t>(double_);
        case Type::kString: {
            int64_t exact = 0;
            // 9007199254740993 (2^53 + 1) comes back unchanged this way; as a double it would
            // become 9007199254740992.
            if (leadingExactInteger(string_, &exact)) return exact;
            return clampToInteger<int64_t>(textNumber(string_));
        }
        default:
            return 0;
    }
}

int Value::asInt() const {
    if (type_ == Type::kDouble) return clampToInteger<int>(double_);
    // Clamped, not wrapped: the integer 5000000000 gives 2147483647.
    return static_cast<int>(clampTo(asInt64(), INT_MIN, INT_MAX));
}

unsigned Value::asUnsignedInt() const {
    if (type_ == Type::kDouble) return clampToInteger<unsigned>(double_);
    return static_cast<unsigned>(clampTo(asInt64(), 0, UINT_MAX));
}

double Value::asDouble() const {
    switch (type_) {
        case Type::kBool:
            return boolean_ ? 1.0 : 0.0;
        case Type::kInteger:
            // Integers beyond 2^53 may be rounded here, as a double cannot hold them all.
            return static_cast<double>(integer_);
        case Type::kDouble:
            return double_;
        case Type::kString:
            return textNumber(string_);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    double value = asDouble();
    // Beyond the float range the result is an infinity of the same sign, not an undefined cast.
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    // NaN fails both tests above and stays NaN. Callers that need a finite number must check, as
    // `number` in the particle reader does.
    return static_cast<float>(value);
}

std::string Value::asString() const {
    switch (type_) {
        case Type::kBool:
            return boolean_ ? "true" : "false";
        case Type::kInteger:
            return std::to_string(integer_);
        case Type::kDouble:
            return number_text::formatReal(double_);
        case Type::kString:
            return string_;
        default:
            return std::string();
    }
}

const std::string& Value::stringRef() const {
    return type_ == Type::kString ? string_ : emptyString();
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector kEmpty;
    return type_ == Type::kVector ? *vector_ : kEmpty;
}

// Chosen for any non-const Value, even one that is only being read: calling it on the text "a"
// discards the text and leaves an empty list. Read through a const reference to avoid that.
ValueVector& Value::asValueVector() {
    if (type_ != Type::kVector) *this = Value(ValueVector());
    return *vector_;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap kEmpty;
    return type_ == Type::kMap ? *map_ : kEmpty;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::kMap) *this = Value(ValueMap());
    return *map_;
}

void Value::clear() {
    destroy();
}

bool Value::operator==(const Value& other) const {
    // The kinds must match before any content is read, since only the tagged union member may be
    // accessed; so 1 and 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::kNone:
            return true;
        case Type::kBool:
            return boolean_ == other.boolean_;
        case Type::kInteger:
            return integer_ == other.integer_;
        case Type::kDouble:
            return double_ == other.double_ || (std::isnan(double_) && std::isnan(other.double_));
        case Type::kString:
            return string_ == other.string_;
        case Type::kVector:
            // Compares the lengths and then the elements with this same operator, so nested
            // content is compared to its full depth.
            return *vector_ == *other.vector_;
        case Type::kMap:
            return *map_ == *other.map_;
    }
    return false;
}

// The reference lasts only as long as the map entry does. A missing key and a stored none look
// alike to the caller; the particle reader uses its default for both.
const Value& valueAt(const ValueMap& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

}  // namespace eng
