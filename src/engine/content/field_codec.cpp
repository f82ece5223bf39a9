/*
 * Turns JSON values into vectors and colours, and supplies the lookups that references and event
 * bindings need. Plain values are written to the field at once. References instead queue work
 * through Defer, and ResolveObject finds their targets when the queue runs, since an object may be
 * named before it is built.
 */
#include "engine/content/field_codec.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/content/component_registry.h"
#include "engine/content/load_scope.h"

namespace Engine {

void ReadContext::Defer(std::function<void(const ReadContext&)> fn) const {
    // Values read without a scope, such as scene settings, have no queue to wait in.
    if (!scope) Fail("references can only be used inside a scene or prefab");
    if (!stands) {
        scope->Defer(*this, std::move(fn));
        return;
    }
    // The flag is tested when the work runs, not when it is queued, because an override may
    // replace the value in between.
    scope->Defer(*this, [stands = stands, fn = std::move(fn)](const ReadContext& later) {
        if (*stands) fn(later);
    });
}

GameObject& ReadContext::ResolveObject(const std::string& id) const {
    // The lookup starts in the innermost scope and climbs through its parents, so a prefab's own
    // id hides the same id outside it.
    GameObject* o = scope ? scope->Lookup(id) : nullptr;
    if (!o) Fail("no object with id '" + id + "'");
    return *o;
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : type.name();
    // The demangler allocates its result with malloc, so it is freed here once name holds a copy;
    // freeing null does nothing.
    std::free(d);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

namespace {
float Number(const nlohmann::json& v, const ReadContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected numbers, got " + v.dump());
    return ReadFloat<float>(v, ctx);
}
}  // namespace

void FieldCodec<Vec2>::Read(const nlohmann::json& v, Vec2& out, const ReadContext& ctx) {
    if (v.is_array() && v.size() == 2) {
        out = {Number(v[0], ctx), Number(v[1], ctx)};
    } else if (v.is_object() && v.contains("x") && v.contains("y")) {
        out = {Number(v["x"], ctx), Number(v["y"], ctx)};
    } else {
        ctx.Fail("expected [x, y], got " + v.dump());
    }
}

void FieldCodec<Vec3>::Read(const nlohmann::json& v, Vec3& out, const ReadContext& ctx) {
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        // A missing z reads as 0, so [3, 4] gives (3, 4, 0); ApplyCommon then sets z to 1 when the
        // value is a scale.
        out = {Number(v[0], ctx), Number(v[1], ctx), v.size() == 3 ? Number(v[2], ctx) : 0.0f};
    } else if (v.is_object() && v.contains("x") && v.contains("y")) {
        out = {Number(v["x"], ctx), Number(v["y"], ctx), v.contains("z") ? Number(v["z"], ctx) : 0.0f};
    } else {
        ctx.Fail("expected [x, y, z], got " + v.dump());
    }
}

void FieldCodec<Color>::Read(const nlohmann::json& v, Color& out, const ReadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The digits are checked before std::stoul, which would accept a sign or a 0x prefix and
        // throw on text with no digits.
        bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("expected a colour like \"#ff8800\" or \"#ff8800cc\", got " + v.dump());
        uint32_t rgba = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        // Six digits carry no alpha, so "#ff8800" becomes 0xff8800ff, fully opaque.
        if (s.size() == 7) rgba = (rgba << 8) | 0xFF;
        out = Color::FromRGBA(rgba);
        return;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        out = {Number(v[0], ctx), Number(v[1], ctx), Number(v[2], ctx), v.size() == 4 ? Number(v[3], ctx) : 1.0f};
        return;
    }
    ctx.Fail("expected a colour like \"#ff8800\" or [r, g, b, a], got " + v.dump());
}

// Returns null for an unknown type or method and leaves both outputs untouched; otherwise the
// result points into the type's own method table.
const MethodEntry* FindBindableMethod(const std::string& qualifiedName, std::string* typeName,
                                      std::function<Component*(GameObject&)>* finder) {
    // The last dot separates the two names: "Gate.Open" looks up type "Gate" and method "Open".
    auto dot = qualifiedName.rfind('.');
    if (dot == std::string::npos) return nullptr;
    const ComponentType* type = ComponentRegistry::Find(qualifiedName.substr(0, dot));
    if (!type) return nullptr;
    auto it = type->methods.find(qualifiedName.substr(dot + 1));
    if (it == type->methods.end()) return nullptr;
    *typeName = type->name;
    *finder = type->find;
    return &it->second;
}

}  // namespace Engine
