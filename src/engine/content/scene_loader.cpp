#include "engine/content/scene_loader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/load_scope.h"
#include "engine/content/prefab.h"
#include "engine/core/json_parse.h"
#include "engine/core/lifecycle.h"
#include "engine/core/paths.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {
namespace {

using json = nlohmann::json;

constexpr int MAX_PREFAB_DEPTH = 16;
// Objects inside objects (children, prefab instances and the prefabs' own objects), the roots counting as 1.
// Real levels use a handful; the limit keeps a damaged or hostile file from exhausting the stack.
constexpr int MAX_OBJECT_DEPTH = 64;
// An object level is two JSON levels ({"children": [...]}); the file's own {"objects": [...]} and the values
// of components' fields (a list of objects of lists) need a few more.
constexpr int MAX_JSON_DEPTH = 2 * MAX_OBJECT_DEPTH + 16;

std::function<int(const std::string&)>& LayerResolver() {
    static std::function<int(const std::string&)> resolver;
    return resolver;
}
std::map<std::string, SceneLoader::SettingHandler>& SettingHandlers() {
    static std::map<std::string, SceneLoader::SettingHandler> handlers;
    return handlers;
}

json ReadJsonFile(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file);
    if (!in) throw ContentError(label + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseJson(text.str(), {.maxDepth = MAX_JSON_DEPTH, .allowComments = true});
    } catch (const JsonParseError& e) {
        throw ContentError(label + ": not valid JSON: " + e.what());
    }
}

// A JSON value of the wrong type that slipped past the loader's checks is still the content's fault: it is
// reported naming the file, never left to escape as a library exception.
[[noreturn]] void FailFromJson(const std::string& label, const json::exception& e) {
    throw ContentError(label + ": " + e.what());
}

std::string RelativeLabel(const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Paths::ContentRoot(), ec);
    return ec || rel.empty() || rel.string().rfind("..", 0) == 0 ? file.string() : "content/" + rel.string();
}

const json& PrefabJson(const std::string& name, std::string* label) {
    static std::map<std::string, std::pair<std::string, json>> cache;
    if (auto it = cache.find(name); it != cache.end()) {
        *label = it->second.first;
        return it->second.second;
    }
    auto file = Paths::Content("prefabs/" + name + ".json");
    std::string l = RelativeLabel(file);
    auto doc = ReadJsonFile(file, l);
    auto& slot = cache[name];
    slot = {l, std::move(doc)};
    *label = l;
    return slot.second;
}

// Asks the file system without throwing: a name too long for a file name, or otherwise odd, is simply not
// there.
bool IsContentFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && !ec;
}

bool SafeName(const std::string& name) {
    // Prefab and scene names are looked up under content/; they never walk out of it.
    return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && name.front() != '/';
}

// A component made by the load, with the fields content gave it (in its prefab and in overrides), for the
// check of required fields once every object is built.
struct Configured {
    Component* component = nullptr;
    const ComponentType* type = nullptr;
    // The names of the given fields, as the component's type registered them (a handful per component).
    std::vector<const std::string*> given;
    // Where a designer sets the fields: the object placed in the outermost file, and how its "overrides"
    // name this component ("Spike", "Blade:Spike"); empty for an object written out in that file.
    ReadContext where;
    std::string overrideKey;
};

struct LoadOperation {
    Scene* scene = nullptr;
    LoadScope::Deferred deferred;
    std::deque<LoadScope> scopes;
    std::vector<Configured> configured;
    std::unordered_map<const Component*, size_t> configuredIndex;
    int prefabDepth = 0;
    int objectDepth = 0;
    // The value each field was last given, by component and field name: a prefab's value is replaced by
    // its instance's override, and the references the replaced value would resolve are never looked up
    // (nor written into a list the new value has already resized). A field is named by its entry in the
    // component type's table, which lives as long as the program.
    using FieldKey = std::pair<const Component*, const std::string*>;
    struct FieldKeyHash {
        size_t operator()(const FieldKey& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
        }
    };
    std::unordered_map<FieldKey, bool*, FieldKeyHash> fieldValues;
    // The flags themselves, in one block for the whole load (a deque never moves what it holds); every
    // context handed out shares ownership of the block, so a flag lives as long as anything reading it.
    std::shared_ptr<std::deque<bool>> standing = std::make_shared<std::deque<bool>>();

    LoadScope& NewScope(LoadScope* parent) { return scopes.emplace_back(parent, &deferred); }

    void Track(Component& c, const ComponentType& type, const ReadContext& where) {
        configuredIndex[&c] = configured.size();
        configured.push_back({&c, &type, {}, where, ""});
    }
    std::shared_ptr<const bool> GiveValue(const Component& c, const std::string& registeredField) {
        bool*& value = fieldValues[{&c, &registeredField}];
        if (value) *value = false;
        value = &standing->emplace_back(true);
        return std::shared_ptr<const bool>(standing, value);
    }
    // Where the record of a component made by this load is; NOT_MADE for one made otherwise (by code).
    static constexpr size_t NOT_MADE = static_cast<size_t>(-1);
    size_t Made(const Component& c) const {
        auto it = configuredIndex.find(&c);
        return it == configuredIndex.end() ? NOT_MADE : it->second;
    }
    void NoteGiven(size_t made, const std::string& registeredField) {
        if (made == NOT_MADE) return;
        auto& given = configured[made].given;
        if (std::find(given.begin(), given.end(), &registeredField) == given.end()) given.push_back(&registeredField);
    }

    // Every required field of every component was given somewhere: by the object, its prefab or the
    // overrides of the instance that placed it.
    void CheckRequired() const {
        for (const auto& c : configured) {
            for (const auto& name : c.type->required) {
                auto named = [&name](const std::string* given) { return *given == name; };
                if (std::any_of(c.given.begin(), c.given.end(), named)) continue;
                ReadContext f = c.where;
                f.field = c.type->name + "." + name;
                std::string hint = c.overrideKey.empty()
                                       ? ""
                                       : " (set it in the prefab or in \"overrides\": {\"" + c.overrideKey + "\": {\"" + name + "\": ...}})";
                f.Fail("is required but not set" + hint);
            }
        }
    }

    void ResolveDeferred() {
        // Resolving may queue more work (an event binding inside a reference); run until none is left.
        for (size_t i = 0; i < deferred.size(); ++i) {
            auto item = deferred[i];
            item.second(item.first);
        }
        deferred.clear();
    }
};

class Builder {
public:
    Builder(LoadOperation& op) : _op(op) {}

    GameObject* Build(const json& node, GameObject* parent, LoadScope& scope, const std::string& file) {
        DepthGuard depth(_op, node, file, scope);
        return BuildHere(node, parent, scope, file);
    }

private:
    // Builds node as the object at the current depth (a prefab's root object is its instance's object).
    GameObject* BuildHere(const json& node, GameObject* parent, LoadScope& scope, const std::string& file) {
        ReadContext ctx{file, Label(node), "", &scope};
        if (!node.is_object()) ctx.Fail("an object must be a JSON object, got " + Short(node));
        if (node.contains("prefab")) return BuildInstance(node, parent, scope, file);

        static const std::set<std::string> keys = {"id",     "name",     "tag",      "layer",      "active",
                                                   "position", "rotation", "scale", "components", "children"};
        CheckKeys(node, keys, ctx);
        CheckNameAndId(node, ctx);

        GameObject* o = Create(node.value("name", node.value("id", std::string("GameObject"))), parent);
        Declare(node, o, scope, ctx);
        ApplyCommon(node, *o, ctx);
        if (node.contains("components")) {
            const auto& comps = node["components"];
            if (!comps.is_array()) Field(ctx, "components").Fail("expected a list of components");
            for (size_t i = 0; i < comps.size(); ++i) AddComponent(comps[i], *o, Field(ctx, "components[" + std::to_string(i) + "]"));
        }
        BuildChildren(node, o, scope, file, ctx);
        if (node.contains("active") && !node["active"].get<bool>()) o->SetActive(false);
        return o;
    }

    // Counts the objects being built inside one another across the whole load.
    class DepthGuard {
    public:
        DepthGuard(LoadOperation& op, const json& node, const std::string& file, LoadScope& scope) : _op(op) {
            if (++_op.objectDepth > MAX_OBJECT_DEPTH) {
                ReadContext{file, Label(node), "", &scope}.Fail("objects nest deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
            }
        }
        ~DepthGuard() { --_op.objectDepth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        LoadOperation& _op;
    };

    GameObject* BuildInstance(const json& node, GameObject* parent, LoadScope& scope, const std::string& file) {
        static const std::set<std::string> keys = {"prefab", "id", "name", "tag", "layer", "active",
                                                   "position", "rotation", "scale", "overrides", "children"};
        ReadContext ctx{file, Label(node), "", &scope};
        CheckKeys(node, keys, ctx);
        CheckNameAndId(node, ctx);
        if (!node["prefab"].is_string()) Field(ctx, "prefab").Fail("expected a prefab name");
        std::string prefab = node["prefab"];
        if (!SafeName(prefab)) Field(ctx, "prefab").Fail("'" + prefab + "' is not a prefab name");
        if (!SceneLoader::PrefabExists(prefab)) Field(ctx, "prefab").Fail("no prefab named '" + prefab + "'");
        if (++_op.prefabDepth > MAX_PREFAB_DEPTH) Field(ctx, "prefab").Fail("prefabs nest too deeply (a prefab containing itself?)");

        std::string prefabLabel;
        const json& prefabNode = PrefabJson(prefab, &prefabLabel);
        LoadScope& inner = _op.NewScope(&scope);
        const size_t firstMade = _op.configured.size();
        GameObject* root = BuildHere(prefabNode, parent, inner, prefabLabel);
        const size_t endMade = _op.configured.size();
        --_op.prefabDepth;

        if (node.contains("name")) root->name = node["name"].get<std::string>();  // checked above
        ctx.object = Label(node, root->name);
        Declare(node, root, scope, ctx);
        ApplyCommon(node, *root, ctx);
        if (node.contains("overrides")) ApplyOverrides(node["overrides"], *root, Field(ctx, "overrides"));
        // A missing field of the prefab's components is this instance's to set.
        for (size_t i = firstMade; i < endMade; ++i) {
            Configured& made = _op.configured[i];
            made.where = ctx;
            std::string path = PathBelow(*root, made.component->gameObject());
            made.overrideKey = (path.empty() ? "" : path + ":") + made.type->name;
        }
        BuildChildren(node, root, scope, file, ctx);
        if (node.contains("active")) root->SetActive(node["active"].get<bool>());
        return root;
    }

    void ApplyOverrides(const json& overrides, GameObject& root, const ReadContext& ctx) {
        if (!overrides.is_object()) ctx.Fail("expected {\"Type\" or \"Child/Path:Type\": {fields}}");
        for (auto& [key, fields] : overrides.items()) {
            ReadContext item = ctx;
            item.field = "overrides." + key;
            std::string path, typeName = key;
            if (auto colon = key.rfind(':'); colon != std::string::npos) {
                path = key.substr(0, colon);
                typeName = key.substr(colon + 1);
            } else if (auto slash = key.rfind('/'); slash != std::string::npos) {
                path = key.substr(0, slash);
                typeName = key.substr(slash + 1);
            }
            GameObject* target = path.empty() ? &root : root.Find(path);
            if (!target) item.Fail("the prefab has no child '" + path + "'");
            if (typeName == "GameObject") {
                ApplyObjectOverride(*target, fields, item);
                continue;
            }
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) item.Fail("unknown component type '" + typeName + "'");
            Component* comp = type->find(*target);
            if (!comp) item.Fail("'" + target->name + "' has no " + typeName);
            if (!fields.is_object()) item.Fail("expected an object of fields");
            ApplyFields(*type, *comp, fields, item);
        }
    }

    // "Blade/Edge": the names leading from root down to o, empty for root itself.
    static std::string PathBelow(const GameObject& root, const GameObject& o) {
        std::string path;
        for (const GameObject* at = &o; at && at != &root; at = at->parent()) path = at->name + (path.empty() ? "" : "/" + path);
        return path;
    }

    // "Child/Path:GameObject": {"active": false, "tag": ..., "layer": ..., "position": ...} changes a child of
    // the prefab itself, e.g. to show one ball's selection marker and hide the other's.
    static void ApplyObjectOverride(GameObject& target, const json& fields, const ReadContext& ctx) {
        static const std::set<std::string> keys = {"active", "tag", "layer", "position", "rotation", "scale"};
        if (!fields.is_object()) ctx.Fail("expected an object of settings");
        CheckKeys(fields, keys, ctx);
        ApplyCommon(fields, target, ctx);
        if (fields.contains("active")) target.SetActive(fields["active"].get<bool>());
    }

    void AddComponent(const json& node, GameObject& o, const ReadContext& ctx) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            ctx.Fail("a component needs a \"type\"");
        }
        std::string typeName = node["type"];
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) ctx.Fail("unknown component type '" + typeName + "'");
        if (!type->create) ctx.Fail("component type '" + typeName + "' cannot be created from content");
        Component* c = type->create(o);
        _op.Track(*c, *type, ReadContext{ctx.file, ctx.object, "", ctx.scope});
        ApplyFields(*type, *c, node, ctx);
    }

    void ApplyFields(const ComponentType& type, Component& c, const json& fields, const ReadContext& ctx) {
        const size_t made = _op.Made(c);
        // One context for every field, renamed for each (readers copy it when they keep it).
        ReadContext f = ctx;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            const json& value = it.value();
            f.field.assign(type.name).append(".").append(key);
            f.stands.reset();
            if (key == "enabled") {
                if (!value.is_boolean()) f.Fail("expected true or false");
                c.SetEnabled(value.get<bool>());
                continue;
            }
            auto field = type.fields.find(key);
            if (field == type.fields.end()) f.Fail("unknown field '" + key + "' of " + type.name);
            f.stands = _op.GiveValue(c, field->first);
            field->second(c, value, f);
            _op.NoteGiven(made, field->first);
        }
    }

    void BuildChildren(const json& node, GameObject* o, LoadScope& scope, const std::string& file, const ReadContext& ctx) {
        if (!node.contains("children")) return;
        const auto& kids = node["children"];
        if (!kids.is_array()) Field(ctx, "children").Fail("expected a list of objects");
        for (const auto& child : kids) Build(child, o, scope, file);
    }

    GameObject* Create(const std::string& name, GameObject* parent) {
        return parent ? GameObject::Create(name, parent) : GameObject::CreateIn(*_op.scene, name);
    }

    static void CheckNameAndId(const json& node, const ReadContext& ctx) {
        for (const char* key : {"id", "name"}) {
            if (node.contains(key) && !node[key].is_string()) Field(ctx, key).Fail("expected a string, got " + Short(node[key]));
        }
    }

    static void Declare(const json& node, GameObject* o, LoadScope& scope, const ReadContext& ctx) {
        if (!node.contains("id")) return;
        if (!scope.Declare(node["id"], o)) Field(ctx, "id").Fail("id '" + node["id"].get<std::string>() + "' is used twice");
    }

    static void ApplyCommon(const json& node, GameObject& o, const ReadContext& ctx) {
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) Field(ctx, "tag").Fail("expected a string, got " + Short(node["tag"]));
            o.tag = node["tag"];
        }
        if (node.contains("layer")) {
            const auto& l = node["layer"];
            auto f = Field(ctx, "layer");
            int layer = -1;
            if (l.is_number()) {
                layer = ReadInteger<int>(l, f);
            } else if (l.is_string() && LayerResolver()) {
                layer = LayerResolver()(l.get<std::string>());
            }
            if (layer < 0 || layer > 31) f.Fail("unknown layer " + Short(l));
            o.layer = layer;
        }
        if (node.contains("active") && !node["active"].is_boolean()) Field(ctx, "active").Fail("expected true or false");
        auto& t = o.transform();
        if (node.contains("position")) {
            Vec3 p;
            FieldCodec<Vec3>::Read(node["position"], p, Field(ctx, "position"));
            t.SetLocalPosition(p);
        }
        if (node.contains("rotation")) {
            const auto& r = node["rotation"];
            if (r.is_number()) {
                t.SetLocalRotation(ReadFloat<float>(r, Field(ctx, "rotation")));
            } else {
                Vec3 e;
                FieldCodec<Vec3>::Read(r, e, Field(ctx, "rotation"));
                t.SetLocalEulerAngles(e);
            }
        }
        if (node.contains("scale")) {
            const auto& s = node["scale"];
            if (s.is_number()) {
                float k = ReadFloat<float>(s, Field(ctx, "scale"));
                t.SetLocalScale({k, k, 1});
            } else {
                Vec3 k;
                FieldCodec<Vec3>::Read(s, k, Field(ctx, "scale"));
                if (s.size() == 2) k.z = 1;
                t.SetLocalScale(k);
            }
        }
    }

    static void CheckKeys(const json& node, const std::set<std::string>& allowed, const ReadContext& ctx) {
        for (auto& [key, value] : node.items()) {
            if (!allowed.count(key)) Field(ctx, key).Fail("unknown key '" + key + "'");
        }
    }

    static ReadContext Field(const ReadContext& ctx, const std::string& field) {
        ReadContext f = ctx;
        f.field = field;
        return f;
    }

    // A value as messages quote it: a long one (a whole object tree) is cut short.
    static std::string Short(const json& value) {
        constexpr size_t MAX_QUOTE = 80;
        std::string text = value.dump();
        if (text.size() > MAX_QUOTE) text = text.substr(0, MAX_QUOTE) + "...";
        return text;
    }

    // How messages name an object: its name and id where they are strings (the checks say when not).
    static std::string Label(const json& node, const std::string& fallback = "") {
        auto text = [&node](const char* key) {
            return node.is_object() && node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : "";
        };
        std::string name = text("name");
        std::string id = text("id");
        if (name.empty()) name = fallback;
        if (name.empty()) return id.empty() ? std::string("(unnamed)") : id;
        return id.empty() || id == name ? name : name + " (id " + id + ")";
    }

    LoadOperation& _op;
};

std::string Normalise(const std::string& sceneName) {
    std::string n;
    for (char ch : sceneName) n += ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return n;
}

}  // namespace

std::filesystem::path SceneLoader::FileForScene(const std::string& sceneName) {
    if (!SafeName(sceneName) || sceneName.find('/') != std::string::npos) return {};
    std::string norm = Normalise(sceneName);
    for (const char* folder : {"scenes", "levels", "fixtures"}) {
        auto p = Paths::Content(std::string(folder) + "/" + norm + ".json");
        if (IsContentFile(p)) return p;
    }
    return {};
}

void SceneLoader::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SceneManager::AddSource({[](const std::string& name) { return !FileForScene(name).empty(); },
                             [](const std::string& name, Scene& scene) { LoadFile(FileForScene(name), scene); }});
}

void SceneLoader::LoadFile(const std::filesystem::path& file, Scene& scene) {
    std::string label = RelativeLabel(file);
    LoadJson(ReadJsonFile(file, label), label, scene);
}

void SceneLoader::LoadJson(const json& doc, const std::string& label, Scene& scene) {
    try {
        LoadChecked(doc, label, scene);
    } catch (const json::exception& e) {
        FailFromJson(label, e);
    }
}

void SceneLoader::LoadChecked(const json& doc, const std::string& label, Scene& scene) {
    ReadContext ctx{label, "", "", nullptr};
    if (!doc.is_object()) ctx.Fail("a scene file must be a JSON object with \"objects\"");
    for (auto& [key, value] : doc.items()) {
        if (key != "objects" && key != "settings" && key != "name" && key != "description") {
            ctx.field = key;
            ctx.Fail("unknown key '" + key + "'");
        }
    }
    if (doc.contains("settings")) {
        const auto& settings = doc["settings"];
        if (!settings.is_object()) ctx.Fail("\"settings\" must be an object");
        for (auto& [key, value] : settings.items()) {
            auto it = SettingHandlers().find(key);
            ReadContext f{label, "", "settings." + key, nullptr};
            if (it == SettingHandlers().end()) f.Fail("unknown setting '" + key + "'");
            try {
                it->second(value, f);
            } catch (const ContentError&) {
                throw;
            } catch (const std::exception& e) {
                f.Fail(e.what());
            }
        }
    }
    // Fields and references are wired before any Awake runs (a scene load already holds a scope; this one
    // then merges into it).
    Lifecycle::DeferScope defer;
    LoadOperation op;
    op.scene = &scene;
    LoadScope& scope = op.NewScope(nullptr);
    Builder builder(op);
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) ctx.Fail("\"objects\" must be a list");
        for (const auto& node : doc["objects"]) builder.Build(node, nullptr, scope, label);
    }
    op.CheckRequired();
    op.ResolveDeferred();
}

bool SceneLoader::PrefabExists(const std::string& name) {
    return SafeName(name) && IsContentFile(Paths::Content("prefabs/" + name + ".json"));
}

GameObject* SceneLoader::InstantiatePrefab(const std::string& name, GameObject* parent) {
    Scene& scene = parent && parent->scene() ? *parent->scene() : SceneManager::ActiveScene();
    GameObject* root = nullptr;
    try {
        Lifecycle::DeferScope defer;
        LoadOperation op;
        op.scene = &scene;
        LoadScope& scope = op.NewScope(nullptr);
        Builder builder(op);
        const std::string label = "prefab '" + name + "'";
        try {
            // No check of required fields: a prefab is a template, and the code making it may fill them in.
            root = builder.Build(json{{"prefab", name}}, parent, scope, label);
            op.ResolveDeferred();
        } catch (const json::exception& e) {
            if (root) DestroyImmediate(root);
            FailFromJson(label, e);
        } catch (...) {
            if (root) DestroyImmediate(root);
            throw;
        }
    } catch (const ContentError& e) {
        spdlog::error("Prefab '{}' could not be made: {}", name, e.what());
        return nullptr;
    }
    return root;
}

void SceneLoader::SetLayerResolver(std::function<int(const std::string&)> resolver) { LayerResolver() = std::move(resolver); }

void SceneLoader::SetSettingHandler(const std::string& key, SettingHandler handler) {
    SettingHandlers()[key] = std::move(handler);
}

// Prefab ----------------------------------------------------------------------------------------------

Prefab Prefab::Named(std::string name) {
    Prefab p;
    p._name = std::move(name);
    return p;
}

Prefab Prefab::FromFactory(Factory factory) {
    Prefab p;
    p._factory = std::move(factory);
    return p;
}

GameObject* Prefab::Instantiate(GameObject* parent) const {
    if (_factory) return _factory(parent);
    if (_name.empty()) {
        spdlog::warn("Instantiate called on an empty prefab");
        return nullptr;
    }
    return SceneLoader::InstantiatePrefab(_name, parent);
}

GameObject* Prefab::Instantiate(GameObject* parent, Vec3 position) const {
    GameObject* o = Instantiate(parent);
    if (o) o->transform().SetPosition(position);
    return o;
}

void FieldCodec<Prefab>::Read(const nlohmann::json& v, Prefab& out, const ReadContext& ctx) {
    if (v.is_null()) {
        out = Prefab();
        return;
    }
    if (!v.is_string()) ctx.Fail("expected a prefab name, got " + v.dump());
    std::string name = v.get<std::string>();
    if (!SceneLoader::PrefabExists(name)) ctx.Fail("no prefab named '" + name + "'");
    out = Prefab::Named(name);
}

}  // namespace Engine
