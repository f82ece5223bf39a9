#pragma once
// Prefab: a template objects are made from — a prefab file of content/prefabs/ by name, or a factory
// function given by code (tests, built-in templates).
#include <functional>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/math.h"

namespace Engine {

class GameObject;

class Prefab {
public:
    using Factory = std::function<GameObject*(GameObject* parent)>;
    Prefab() = default;
    static Prefab Named(std::string name);
    static Prefab FromFactory(Factory factory);

    bool IsSet() const { return !_name.empty() || static_cast<bool>(_factory); }
    explicit operator bool() const { return IsSet(); }
    const std::string& name() const { return _name; }

    // Makes a new object under parent (a root of the active scene when null). Returns null, logging why,
    // when the prefab is not set or cannot be loaded.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Instantiate(GameObject* parent, Vec3 position) const;

private:
    std::string _name;
    Factory _factory;
};

// A prefab name; checked when the content is loaded.
template <>
struct FieldCodec<Prefab> {
    static void Read(const nlohmann::json& v, Prefab& out, const ReadContext& ctx);
};

}  // namespace Engine
