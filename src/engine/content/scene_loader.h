#pragma once
// Builds scenes and prefab instances from content JSON.
//
// A scene file (content/scenes/<name>.json, levels in content/levels/level_<n>.json):
//   { "settings": {...}, "objects": [ <object>, ... ] }
// An object:
//   { "id": "spike1", "name": "Spike", "tag": "Untagged", "layer": 9 or "Hazard", "active": true,
//     "position": [x, y(, z)], "rotation": degrees or [x, y, z], "scale": s or [x, y(, z)],
//     "components": [ {"type": "Spike", "enabled": true, "<field>": value, ...}, ... ],
//     "children": [ <object>, ... ] }
// A prefab instance (content/prefabs/<name>.json holds one object):
//   { "prefab": "spike", "id": "...", "name": ..., "position": ..., "active": ...,
//     "overrides": { "Spike": {fields}, "Blade/SpriteRenderer": {fields},
//                    "Marker:GameObject": {"active": false} }, "children": [...] }
// Ids are unique within a file; a prefab's own ids are local to each instance and fall back to the
// enclosing scene's. Anything unknown is an error naming the file, the object and the field, and so is a
// tree of objects nested deeper than 64 levels, a value outside its field's range or choices, and a
// required field (FieldRules) that neither the object, nor its prefab, nor the instance's overrides set.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

class GameObject;
class Scene;
struct ReadContext;

class SceneLoader {
public:
    // Makes scenes of the content folder loadable by name through SceneManager.
    static void Install();
    // content file for a scene name ("Level 12" -> levels/level_12.json), or empty when there is none.
    static std::filesystem::path FileForScene(const std::string& sceneName);

    static void LoadFile(const std::filesystem::path& file, Scene& scene);
    static void LoadJson(const nlohmann::json& doc, const std::string& fileLabel, Scene& scene);

    // A new instance of content/prefabs/<name>.json under parent (scene root when null). Required fields are
    // checked when a scene file places a prefab, not here: the code making a template may fill them in.
    static GameObject* InstantiatePrefab(const std::string& name, GameObject* parent);
    static bool PrefabExists(const std::string& name);

    // Layer names in content ("layer": "Ground") are resolved through this (the physics module installs
    // its layer table); numbers always work.
    static void SetLayerResolver(std::function<int(const std::string&)> resolver);
    // Handlers for keys of a scene's "settings" object (gravity, camera bounds, ...). A handler reads the value
    // through the field codecs with the context given, or throws, and the load fails naming the setting.
    using SettingHandler = std::function<void(const nlohmann::json& value, const ReadContext& ctx)>;
    static void SetSettingHandler(const std::string& key, SettingHandler handler);

private:
    static void LoadChecked(const nlohmann::json& doc, const std::string& fileLabel, Scene& scene);
};

}  // namespace Engine
