/*
 * Holds a script or game value as one tagged type and decides how two of them compare. The
 * factories fill the fields that belong to the kind, with JSON lists and objects also kept as
 * text. Compare sends equality to Equals and the ordering operators to Order, and Order relies on
 * AsNumber to let numeric text meet a number. An ordering test between values that have no order
 * is false rather than an error.
 */
#include "engine/script/script_value.h"

#include <charconv>
#include <cmath>

namespace Engine {

namespace {

constexpr std::pair<CompareOp, std::string_view> OPS[] = {
    {CompareOp::Equal, "=="},     {CompareOp::NotEqual, "!="},     {CompareOp::LessEqual, "<="},
    {CompareOp::GreaterEqual, ">="}, {CompareOp::Less, "<"},       {CompareOp::Greater, ">"},
    {CompareOp::Contains, "contains"},
};

// from_chars takes no leading plus, so it is removed first. The whole text must be used up: "12"
// passes, "12a" and " 12" do not. A number too large for int64_t also fails, and AsNumber then
// tries it as a real.
bool ParseInteger(std::string_view s, int64_t& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool ParseReal(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan"; the finite test keeps such words as plain text.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 2.5 stays "2.5". It adds no terminating zero, hence the explicit end pointer.
std::string FormatReal(double d) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

template <class J>
ScriptValue FromAnyJson(const J& json) {
    if (json.is_null()) return ScriptValue::Null();
    if (json.is_boolean()) return ScriptValue::Bool(json.template get<bool>());
    if (json.is_number_integer()) {
        // Unsigned values from 9223372036854775808 up do not fit int64_t, so they are kept as
        // reals, at double precision.
        if (json.is_number_unsigned() && json.template get<uint64_t>() > uint64_t(INT64_MAX))
            return ScriptValue::Real(double(json.template get<uint64_t>()));
        return ScriptValue::Integer(json.template get<int64_t>());
    }
    if (json.is_number()) return ScriptValue::Real(json.template get<double>());
    if (json.is_string()) return ScriptValue::String(json.template get<std::string>());
    // Lists and objects are parsed again as ordered_json, whose FromJson overload handles both
    // itself. That overload passes neither back here, which is what ends the mutual calls.
    return ScriptValue::FromJson(nlohmann::ordered_json::parse(json.dump()));
}

}  // namespace

std::string_view CompareOpText(CompareOp op) {
    for (const auto& [o, text] : OPS) {
        if (o == op) return text;
    }
    return "?";
}

std::optional<CompareOp> ParseCompareOp(std::string_view word) {
    for (const auto& [o, text] : OPS) {
        if (text == word) return o;
    }
    // A single = is accepted when reading, but CompareOpText writes the operator as "==".
    if (word == "=") return CompareOp::Equal;
    return std::nullopt;
}

ScriptValue ScriptValue::Bool(bool b) {
    ScriptValue v;
    v._kind = Kind::Bool;
    v._bool = b;
    return v;
}

ScriptValue ScriptValue::Integer(int64_t i) {
    ScriptValue v;
    v._kind = Kind::Number;
    v._isInteger = true;
    v._integer = i;
    // The double copy lets Order compare a whole number with a real directly.
    v._real = double(i);
    return v;
}

ScriptValue ScriptValue::Real(double d) {
    ScriptValue v;
    v._kind = Kind::Number;
    v._real = d;
    return v;
}

ScriptValue ScriptValue::String(std::string s) {
    ScriptValue v;
    v._kind = Kind::String;
    v._string = std::move(s);
    return v;
}

ScriptValue ScriptValue::FromJson(const nlohmann::json& json) { return FromAnyJson(json); }

ScriptValue ScriptValue::FromJson(const nlohmann::ordered_json& json) {
    if (json.is_array()) {
        ScriptValue v;
        v._kind = Kind::List;
        // This text is what Equals compares, so member order and number spelling count: [1] and
        // [1.0] differ. The replace handler substitutes invalid UTF-8 instead of throwing.
        v._string = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        for (const auto& item : json) v._items.push_back(FromJson(item));
        return v;
    }
    if (json.is_object()) {
        ScriptValue v;
        v._kind = Kind::Object;
        v._string = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // Only the keys are kept apart, for contains; the member values survive just in the text.
        for (const auto& [key, value] : json.items()) v._keys.push_back(key);
        return v;
    }
    return FromAnyJson(json);
}

// The outputs mean something only when this returns true, and integer only when isInteger is set
// as well.
bool ScriptValue::AsNumber(bool& isInteger, int64_t& integer, double& real) const {
    if (_kind == Kind::Number) {
        isInteger = _isInteger;
        integer = _integer;
        real = _real;
        return true;
    }
    if (_kind != Kind::String) return false;
    // Whole numbers are tried first so that they stay exact: "1200" is an integer, while "2.5" and
    // "1e3" fall through to the real parser.
    if (ParseInteger(_string, integer)) {
        isInteger = true;
        real = double(integer);
        return true;
    }
    if (ParseReal(_string, real)) {
        isInteger = false;
        return true;
    }
    return false;
}

std::optional<int> ScriptValue::Order(const ScriptValue& other) const {
    // Two strings compare as text, even when both look like numbers: a script that wants a numeric comparison
    // writes the number without quotes (MaxLevel >= 10), which then reads the stored text as a number.
    if (_kind == Kind::String && other._kind == Kind::String) return _string.compare(other._string);
    bool ai = false, bi = false;
    int64_t an = 0, bn = 0;
    double ar = 0, br = 0;
    if (AsNumber(ai, an, ar) && other.AsNumber(bi, bn, br)) {
        // Two whole numbers are compared as int64_t because doubles cannot tell 9007199254740992
        // from 9007199254740993. With a real on either side, both are compared as doubles.
        if (ai && bi) return an < bn ? -1 : (an > bn ? 1 : 0);
        return ar < br ? -1 : (ar > br ? 1 : 0);
    }
    return std::nullopt;
}

bool ScriptValue::Equals(const ScriptValue& other) const {
    if (_kind == Kind::Null || other._kind == Kind::Null) return _kind == other._kind;
    // A bool equals only a bool, so the string "true" does not equal true.
    if (_kind == Kind::Bool || other._kind == Kind::Bool) return _kind == other._kind && _bool == other._bool;
    if (_kind == Kind::List || _kind == Kind::Object || other._kind == Kind::List || other._kind == Kind::Object)
        return _kind == other._kind && _string == other._string;
    // The number 5 equals the string "5", but the strings "5" and "5.0" differ as text. A pair
    // without an order is unequal.
    auto order = Order(other);
    return order && *order == 0;
}

bool ScriptValue::Compare(CompareOp op, const ScriptValue& expected) const {
    switch (op) {
        case CompareOp::Equal: return Equals(expected);
        // As the exact opposite of Equals, this is true for kinds that cannot be compared, such as
        // null against 3.
        case CompareOp::NotEqual: return !Equals(expected);
        case CompareOp::Contains:
            if (_kind == Kind::List) {
                for (const auto& item : _items) {
                    // Items follow the same equality rules, so the list ["0","3"] contains the
                    // number 3.
                    if (item.Equals(expected)) return true;
                }
                return false;
            }
            if (_kind == Kind::Object) {
                if (expected._kind != Kind::String) return false;
                for (const auto& key : _keys) {
                    if (key == expected._string) return true;
                }
                return false;
            }
            if (_kind == Kind::String && expected._kind == Kind::String)
                return _string.find(expected._string) != std::string::npos;
            return false;
        default: break;
    }
    if (_kind == Kind::Null || _kind == Kind::Bool || _kind == Kind::List || _kind == Kind::Object) return false;
    auto order = Order(expected);
    if (!order) return false;
    switch (op) {
        case CompareOp::Less: return *order < 0;
        case CompareOp::LessEqual: return *order <= 0;
        case CompareOp::Greater: return *order > 0;
        case CompareOp::GreaterEqual: return *order >= 0;
        default: return false;
    }
}

std::string ScriptValue::Describe() const {
    switch (_kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return _bool ? "true" : "false";
        case Kind::Number: return _isInteger ? std::to_string(_integer) : FormatReal(_real);
        // Going through JSON adds the quotes and escapes, so a quote or line break inside the
        // string stays readable in a message.
        case Kind::String: return nlohmann::json(_string).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case Kind::List:
        case Kind::Object: return _string;
    }
    return "?";
}

}  // namespace Engine
