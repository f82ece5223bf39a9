#pragma once
// How a configured field is read from content JSON. Each supported field type has a FieldCodec; modules add
// their own types (clips, layer masks, sprites) by specialising FieldCodec<T> next to the type.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {

class GameObject;
class Component;
class LoadScope;

// Where a value is being read from, for error messages and for references resolved after the whole tree
// exists.
struct ReadContext {
    std::string file;
    std::string object;
    std::string field;
    LoadScope* scope = nullptr;
    // Whether the value being read still stands: false once a later value for the same field (an instance's
    // override of its prefab's) has replaced it, so the work it deferred is dropped. Empty: it always stands.
    std::shared_ptr<const bool> stands;

    [[noreturn]] void Fail(const std::string& problem) const { throw ContentError::At(file, object, field, problem); }
    // Runs fn once every object of the scene (or prefab) exists, if the value being read still stands then.
    void Defer(std::function<void(const ReadContext&)> fn) const;
    // The object with this id, visible from here; fails with a clear message when there is none.
    GameObject& ResolveObject(const std::string& id) const;
};

std::string DemangledTypeName(const std::type_info& type);

// What content must give a field beyond a value of its type, declared where the field is registered:
//   r.Field("checkPoint", &Spike::checkPoint, {.required = true})
//    .Field("maxHp", &CharacterHealthPoint::maxHp, {.min = 1})
//    .Field("collisionTag", &Gate::collisionTag, {.required = true, .choices = {"Red", "Blue"}})
struct FieldRules {
    // The object, or the prefab it is made from, must set the field, and not to null, "" or [].
    bool required = false;
    // For numbers (and lists of numbers): the smallest and largest value allowed, both included.
    std::optional<double> min;
    std::optional<double> max;
    // For strings (and lists of strings): the values allowed.
    std::vector<std::string> choices;
    // For lists: the fewest items the list may hold (a track needs two points to run along).
    std::optional<size_t> minCount;
};

// "Red, Blue or Green": a list of choices as messages give it.
inline std::string ChoiceText(const std::vector<std::string>& choices) {
    std::string out;
    for (size_t i = 0; i < choices.size(); ++i) {
        out += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    }
    return out;
}

template <class T, class Enable = void>
struct FieldCodec;  // static void Read(const nlohmann::json& value, T& out, const ReadContext& ctx);

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& v, bool& out, const ReadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail("expected true or false, got " + v.dump());
        out = v.get<bool>();
    }
};

// The one conversion of content numbers to integers: a whole number that T can hold, written as an integer
// or as a float with nothing after the point (5.0). Anything else fails naming the value, so a fraction or
// an out-of-range number is never cut or wrapped into a different value.
template <class T>
T ReadInteger(const nlohmann::json& v, const ReadContext& ctx) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using Limits = std::numeric_limits<T>;
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())) return static_cast<T>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        if (std::in_range<T>(v.get<int64_t>())) return static_cast<T>(v.get<int64_t>());
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) ctx.Fail("expected a whole number, got " + v.dump());
        // 2^digits is the first whole number past T's maximum, and exact as a double (so is -2^digits, the
        // minimum of a signed T).
        const double limit = std::ldexp(1.0, Limits::digits);
        if (d < limit && d >= (Limits::is_signed ? -limit : 0.0)) return static_cast<T>(d);
    } else {
        ctx.Fail("expected a whole number, got " + v.dump());
    }
    ctx.Fail("expected a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) +
             ", got " + v.dump());
}

// The one conversion of content numbers to floating point: any finite number that T can hold.
template <class T>
T ReadFloat(const nlohmann::json& v, const ReadContext& ctx) {
    static_assert(std::is_floating_point_v<T>);
    if (!v.is_number()) ctx.Fail("expected a number, got " + v.dump());
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Fail("number out of range, got " + v.dump());
    }
    return static_cast<T>(d);
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& v, T& out, const ReadContext& ctx) { out = ReadInteger<T>(v, ctx); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& v, T& out, const ReadContext& ctx) { out = ReadFloat<T>(v, ctx); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& v, std::string& out, const ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string, got " + v.dump());
        out = v.get<std::string>();
    }
};

// Enums read from their number, or from a name registered with EnumNames<E>::Set (once names are registered,
// a number must be the value of one of them).
template <class E>
struct EnumNames {
    static std::map<std::string, long long>& Table() {
        static std::map<std::string, long long> table;
        return table;
    }
    static void Set(std::map<std::string, long long> names) { Table() = std::move(names); }
    // "Manual, Fixed or Late": the names in the order of their values, for messages.
    static std::string Expected() {
        std::vector<std::pair<long long, std::string>> byValue;
        for (const auto& [name, value] : Table()) byValue.emplace_back(value, name);
        std::sort(byValue.begin(), byValue.end());
        std::vector<std::string> names;
        for (auto& [value, name] : byValue) names.push_back(name);
        return ChoiceText(names);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& v, E& out, const ReadContext& ctx) {
        const auto& table = EnumNames<E>::Table();
        if (v.is_number()) {
            const auto n = ReadInteger<std::underlying_type_t<E>>(v, ctx);
            // A number that names no value would reach code that indexes or switches on the enum.
            bool known = table.empty();
            for (const auto& [name, value] : table) known = known || value == static_cast<long long>(n);
            if (!known) ctx.Fail(Unknown(v));
            out = static_cast<E>(n);
            return;
        }
        if (v.is_string()) {
            if (table.empty()) ctx.Fail("expected the number of a value, got " + v.dump() + " (these values have no names)");
            auto it = table.find(v.get<std::string>());
            if (it == table.end()) ctx.Fail(Unknown(v));
            out = static_cast<E>(it->second);
            return;
        }
        ctx.Fail("expected a number or a name, got " + v.dump());
    }
    static std::string Unknown(const nlohmann::json& v) {
        return "unknown value " + v.dump() + " (expected " + EnumNames<E>::Expected() + ")";
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& v, Vec2& out, const ReadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& v, Vec3& out, const ReadContext& ctx);
};
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels in 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& v, Color& out, const ReadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& out, const ReadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list, got " + v.dump());
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext item = ctx;
            item.field = ctx.field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(v[i], out[i], item);
        }
    }
};

// A reference to another object of the scene, by its id; to a component when T is a component type (the
// first component of that type on the object).
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& v, Ref<T>& out, const ReadContext& ctx) {
        if (v.is_null()) {
            out.Reset();
            return;
        }
        if (!v.is_string()) ctx.Fail("expected an object id, got " + v.dump());
        std::string id = v.get<std::string>();
        ctx.Defer([&out, id](const ReadContext& later) {
            GameObject& target = later.ResolveObject(id);
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target.SelfRef();
            } else {
                T* c = target.template GetComponent<T>();
                if (!c) later.Fail("object '" + id + "' has no " + DemangledTypeName(typeid(T)) + " component");
                out = c->template SelfRef<T>();
            }
        });
    }
};

// Method bindings, as stored by the registry: by exact argument list, and argument-less ones that any event
// may call.
struct MethodEntry {
    std::any typed;                            // std::function<void(Component&, Args...)>
    std::function<void(Component&)> noArgs;    // set when the method takes no arguments
};
const MethodEntry* FindBindableMethod(const std::string& qualifiedName, std::string* typeName,
                                      std::function<Component*(GameObject&)>* finder);

// [{"target": "<object id>", "method": "Type.Method"}, ...]: listeners bound by content, called before the
// ones code adds.
template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Read(const nlohmann::json& v, Event<Args...>& out, const ReadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list of {\"target\", \"method\"} bindings, got " + v.dump());
        for (size_t i = 0; i < v.size(); ++i) {
            const auto& b = v[i];
            ReadContext item = ctx;
            item.field = ctx.field + "[" + std::to_string(i) + "]";
            if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b["target"].is_string() ||
                !b["method"].is_string()) {
                item.Fail("expected {\"target\": id, \"method\": \"Type.Method\"}, got " + b.dump());
            }
            std::string target = b["target"], method = b["method"];
            std::string typeName;
            std::function<Component*(GameObject&)> finder;
            const MethodEntry* entry = FindBindableMethod(method, &typeName, &finder);
            if (!entry) item.Fail("unknown method '" + method + "'");
            using Typed = std::function<void(Component&, Args...)>;
            const Typed* typed = std::any_cast<Typed>(&entry->typed);
            if (!typed && !entry->noArgs) item.Fail("method '" + method + "' does not take this event's arguments");
            Typed call = typed ? *typed : Typed([f = entry->noArgs](Component& c, Args...) { f(c); });
            ctx.Defer([&out, target, method, typeName, finder, call, item](const ReadContext&) {
                GameObject& obj = item.ResolveObject(target);
                Component* comp = finder(obj);
                if (!comp) item.Fail("object '" + target + "' has no " + typeName + " for '" + method + "'");
                Ref<Component> weak = comp->SelfRef();
                out.AddBoundListener([weak, call](Args... args) {
                    if (Component* c = weak.Get()) call(*c, args...);
                });
            });
        }
    }
};

// Which field types a range or a list of choices can apply to: numbers and strings, and lists of them.
template <class V>
struct RuleTarget {
    static constexpr bool number = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    static constexpr bool text = std::is_same_v<V, std::string>;
};
template <class T>
struct RuleTarget<std::vector<T>> : RuleTarget<T> {};
template <class V>
constexpr bool RangeFits() {
    return RuleTarget<V>::number;
}
template <class V>
constexpr bool ChoicesFit() {
    return RuleTarget<V>::text;
}
template <class V>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class V>
constexpr bool CountFits() {
    return IsList<V>::value;
}

namespace Detail {
inline std::string NumberText(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// Checks a value already read against the range and the choices of its rules.
template <class V>
void CheckRuled(const nlohmann::json& v, const V& value, const FieldRules& rules, const ReadContext& ctx) {
    if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
        const double d = static_cast<double>(value);
        if ((rules.min && d < *rules.min) || (rules.max && d > *rules.max)) {
            std::string range = rules.min && rules.max ? "from " + NumberText(*rules.min) + " to " + NumberText(*rules.max)
                                : rules.min        ? "of at least " + NumberText(*rules.min)
                                                   : "of at most " + NumberText(*rules.max);
            ctx.Fail("expected a number " + range + ", got " + v.dump());
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        const auto& c = rules.choices;
        if (!c.empty() && std::find(c.begin(), c.end(), value) == c.end()) {
            ctx.Fail("unknown value " + v.dump() + " (expected " + ChoiceText(c) + ")");
        }
    } else if constexpr (RangeFits<V>() || ChoicesFit<V>()) {
        for (size_t i = 0; i < value.size(); ++i) {
            ReadContext item = ctx;
            item.field = ctx.field + "[" + std::to_string(i) + "]";
            CheckRuled(v[i], value[i], rules, item);
        }
    }
}
}  // namespace Detail

// Reads a registered field: a required one refuses an empty value, then the codec reads it and the list's
// length, the range and the choices are checked.
template <class V>
void ReadRuled(const nlohmann::json& v, V& out, const FieldRules& rules, const ReadContext& ctx) {
    const bool empty = v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()) ||
                       ((v.is_array() || v.is_object()) && v.empty());
    if (rules.required && empty) ctx.Fail("is required: expected a value, got " + v.dump());
    FieldCodec<V>::Read(v, out, ctx);
    if constexpr (CountFits<V>()) {
        if (rules.minCount && out.size() < *rules.minCount) {
            ctx.Fail("expected at least " + std::to_string(*rules.minCount) + " items, got " +
                     std::to_string(out.size()));
        }
    }
    Detail::CheckRuled(v, out, rules, ctx);
}

}  // namespace Engine
