#pragma once
// ScriptValue: a value a script compares against (what it wrote after == in an expectation) or one read
// from the game (a record field, an analytics parameter): null, true/false, a number or a string, or a
// list/object read from JSON. Compare() decides an expectation and Describe() writes what was found in the
// failure message ("got 1150", "got \"Menu\"").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

std::string_view CompareOpText(CompareOp op);
std::optional<CompareOp> ParseCompareOp(std::string_view word);

class ScriptValue {
public:
    enum class Kind { Null, Bool, Number, String, List, Object };

    ScriptValue() = default;
    static ScriptValue Null() { return {}; }
    static ScriptValue Bool(bool b);
    static ScriptValue Integer(int64_t i);
    static ScriptValue Real(double d);
    static ScriptValue String(std::string s);
    static ScriptValue FromJson(const nlohmann::ordered_json& json);
    static ScriptValue FromJson(const nlohmann::json& json);

    Kind kind() const { return _kind; }
    bool isNull() const { return _kind == Kind::Null; }
    const std::string& string() const { return _string; }
    bool boolean() const { return _bool; }

    // Numbers compare as numbers (whole numbers exactly), strings as strings; a string that reads exactly as
    // a number also compares with a number (analytics keeps every property as text). Values of kinds that
    // cannot be compared that way make the comparison false. `contains` looks for an element equal to
    // `expected` in a list, a key in an object, or a substring in a string.
    bool Compare(CompareOp op, const ScriptValue& expected) const;
    // How a script would write it: 1200, 2.5, "Menu", true, null, ["0","3"].
    std::string Describe() const;

private:
    bool Equals(const ScriptValue& other) const;
    // <0, 0, >0; nullopt when the two cannot be ordered.
    std::optional<int> Order(const ScriptValue& other) const;
    // The number this value stands for, if any (strings that read exactly as numbers included).
    bool AsNumber(bool& isInteger, int64_t& integer, double& real) const;

    Kind _kind = Kind::Null;
    bool _bool = false;
    bool _isInteger = false;
    int64_t _integer = 0;
    double _real = 0;
    std::string _string;              // strings; the JSON text of lists and objects
    std::vector<ScriptValue> _items;  // list elements
    std::vector<std::string> _keys;   // object keys
};

}  // namespace Engine
