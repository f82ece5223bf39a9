#pragma once
// Content fields shared by the world and UI skeleton components. The skeleton file is read while the scene
// loads, and the skin and starting animation are checked against it once every field is set, so a typo in
// a scene names the scene, the object and the field instead of showing a bare ball later.
#include <memory>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/skeleton/skeleton_data.h"

namespace Engine::SkeletonFields {

inline bool SafeContentName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
           name.front() != '/';
}

// T provides: skeletonDataFile, initialSkinName, startingAnimation, timeScale, and
// SetSkeletonData(std::shared_ptr<const SkeletonData>).
template <class T>
void Register(TypeBuilder<T>& r) {
    auto& fields = r.type().fields;
    fields["skeletonData"] = [](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a skeleton file name, got " + v.dump());
        const std::string file = v.get<std::string>();
        if (!SafeContentName(file)) ctx.Fail("'" + file + "' is not a file under content/");
        std::shared_ptr<const SkeletonData> data;
        try {
            data = SkeletonData::Load(file);
        } catch (const ContentError& e) {
            ctx.Fail(e.what());
        }
        auto& self = static_cast<T&>(c);
        self.skeletonDataFile = file;
        self.SetSkeletonData(data);
    };
    fields["initialSkinName"] = [](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a skin name, got " + v.dump());
        auto& self = static_cast<T&>(c);
        self.initialSkinName = v.get<std::string>();
        Ref<T> weak = self.template SelfRef<T>();
        ctx.Defer([weak](const ReadContext& later) {
            T* s = weak.Get();
            if (!s || s->initialSkinName.empty()) return;
            if (!s->skeletonData().FindSkin(s->initialSkinName)) {
                later.Fail("no skin '" + s->initialSkinName + "' in skeleton '" + s->skeletonDataFile + "'");
            }
        });
    };
    fields["startingAnimation"] = [](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected an animation name, got " + v.dump());
        auto& self = static_cast<T&>(c);
        self.startingAnimation = v.get<std::string>();
        Ref<T> weak = self.template SelfRef<T>();
        ctx.Defer([weak](const ReadContext& later) {
            T* s = weak.Get();
            if (!s || s->startingAnimation.empty()) return;
            if (!s->skeletonData().FindAnimation(s->startingAnimation)) {
                later.Fail("no animation '" + s->startingAnimation + "' in skeleton '" + s->skeletonDataFile + "'");
            }
        });
    };
    r.Field("timeScale", &T::timeScale).Method("Rebuild", &T::Rebuild);
}

}  // namespace Engine::SkeletonFields
