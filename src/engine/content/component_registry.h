#pragma once
// The component registry: maps the type names used in content files to factories, configurable fields and
// methods that content may bind events to. Each component registers itself in its own source file:
//
//   TWINROLL_COMPONENT(GamePlay::Spike, "Spike") {
//       r.Field("checkPoint", &Spike::checkPoint, {.required = true}).Method("TriggerEnter", &Spike::TriggerEnter);
//   }
//
// A field's FieldRules say what content must give it beyond a value of its type: that it is required, the
// range of a number, the choices of a string, the fewest items of a list.
//
// Fields of a base class are registered with the base's member pointers (a base may offer a static
// template helper that derived registrations call).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/field_codec.h"
#include "engine/core/game_object.h"

namespace Engine {

struct ComponentType {
    std::string name;
    std::function<Component*(GameObject&)> create;
    std::function<Component*(GameObject&)> find;
    std::map<std::string, std::function<void(Component&, const nlohmann::json&, const ReadContext&)>> fields;
    // Fields every object with this component must set, in its own file or in the prefab it is made from.
    std::vector<std::string> required;
    std::map<std::string, MethodEntry> methods;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : _type(type) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const std::string& name, M C::*member, FieldRules rules = {}) {
        CheckRulesFit<M>(name, rules);
        _type.fields[name] = [member, rules](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
            ReadRuled<M>(v, static_cast<T&>(c).*member, rules, ctx);
        };
        return Rules(name, rules);
    }

    // A field set through a function (for values that need work when they change).
    template <class V>
    TypeBuilder& Setter(const std::string& name, std::function<void(T&, const V&)> set, FieldRules rules = {}) {
        CheckRulesFit<V>(name, rules);
        _type.fields[name] = [set, rules](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
            V value{};
            ReadRuled<V>(v, value, rules, ctx);
            set(static_cast<T&>(c), value);
        };
        return Rules(name, rules);
    }

    template <class C, class R, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const std::string& name, R (C::*method)(A...)) {
        MethodEntry entry;
        entry.typed = std::function<void(Component&, A...)>(
            [method](Component& c, A... args) { (static_cast<T&>(c).*method)(std::forward<A>(args)...); });
        if constexpr (sizeof...(A) == 0) {
            entry.noArgs = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        }
        _type.methods[name] = std::move(entry);
        return *this;
    }

    ComponentType& type() { return _type; }

private:
    TypeBuilder& Rules(const std::string& name, const FieldRules& rules) {
        auto& required = _type.required;
        required.erase(std::remove(required.begin(), required.end(), name), required.end());
        if (rules.required) required.push_back(name);
        return *this;
    }

    // A range on a field that holds no number, or choices on one that holds no text, is a mistake in the
    // registration: it fails the program's start rather than being ignored.
    template <class V>
    void CheckRulesFit(const std::string& name, const FieldRules& rules) const {
        if ((rules.min || rules.max) && !RangeFits<V>()) {
            throw std::invalid_argument(_type.name + "." + name + ": a range needs a number field");
        }
        if (!rules.choices.empty() && !ChoicesFit<V>()) {
            throw std::invalid_argument(_type.name + "." + name + ": choices need a string field");
        }
        if (rules.minCount && !CountFits<V>()) {
            throw std::invalid_argument(_type.name + "." + name + ": a least count needs a list field");
        }
    }

    ComponentType& _type;
};

class ComponentRegistry {
public:
    template <class T>
    static TypeBuilder<T> Register(const std::string& name) {
        ComponentType& type = Types()[name];
        type.name = name;
        if constexpr (std::is_default_constructible_v<T>) {
            type.create = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        }
        type.find = [](GameObject& o) -> Component* { return o.GetComponent<T>(); };
        return TypeBuilder<T>(type);
    }
    static const ComponentType* Find(const std::string& name);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, ComponentType>& Types();
};

}  // namespace Engine

#define TWINROLL_CONCAT_INNER(a, b) a##b
#define TWINROLL_CONCAT(a, b) TWINROLL_CONCAT_INNER(a, b)
#define TWINROLL_COMPONENT_IMPL(Type, Name, Id)                                                           \
    static void Id(::Engine::TypeBuilder<Type>& r);                                                      \
    [[maybe_unused]] static const bool TWINROLL_CONCAT(Id, _registered) = [] {                           \
        auto builder = ::Engine::ComponentRegistry::Register<Type>(Name);                                \
        Id(builder);                                                                                     \
        return true;                                                                                     \
    }();                                                                                                 \
    static void Id([[maybe_unused]] ::Engine::TypeBuilder<Type>& r)
// Registers Type under Name; the block that follows adds its fields and methods through `r`.
#define TWINROLL_COMPONENT(Type, Name) TWINROLL_COMPONENT_IMPL(Type, Name, TWINROLL_CONCAT(twinrollRegister_, __COUNTER__))
