/*
 * Holds the skeleton data, the worn skin and the animation state of one figure, and builds the
 * last two on first use. A null _state marks the figure as unbuilt; Rebuild creates it, and
 * accessors call EnsureBuilt first. _data is never null, since SetData swaps null for the empty
 * data, so it can be dereferenced without a check.
 */
#include "engine/skeleton/skeleton_instance.h"

#include <spdlog/spdlog.h>

#include "engine/content/content_error.h"

namespace Engine {

SkeletonInstance::SkeletonInstance() : _data(SkeletonData::Empty()) {}

bool SkeletonInstance::LoadData(const std::string& file) {
    try {
        SetData(SkeletonData::Load(file), file);
        return true;
    } catch (const ContentError& e) {
        spdlog::error("Skeleton data could not be read: {}", e.what());
        SetData(nullptr, file);
        return false;
    }
}

void SkeletonInstance::SetData(std::shared_ptr<const SkeletonData> data, std::string file) {
    _data = data ? std::move(data) : SkeletonData::Empty();
    _file = file.empty() ? _data->file() : std::move(file);
    // _skin points into the previous data, which may have been freed just above, so it is cleared
    // before the rebuild or any reader can use it.
    _skin = nullptr;
    if (_state) Rebuild();
}

bool SkeletonInstance::SetSkin(const std::string& name) {
    EnsureBuilt();
    const SkeletonSkin* s = _data->FindSkin(name);
    if (!s) {
        spdlog::error("Skeleton '{}': no skin named '{}'; keeping '{}'", _file, name, skin().name);
        return false;
    }
    _skin = s;
    return true;
}

const SkeletonSkin& SkeletonInstance::skin() {
    EnsureBuilt();
    return _skin ? *_skin : _data->DefaultSkin();
}

void SkeletonInstance::Rebuild() {
    // Callers may still hold the old state through sharedState(), so dropping our reference would
    // not be enough to retire it.
    if (_state) _state->Dispose();
    _state = std::make_shared<AnimationState>(_data);
    _skin = nullptr;
    if (!initialSkinName.empty()) {
        _skin = _data->FindSkin(initialSkinName);
        if (!_skin) spdlog::error("Skeleton '{}': no skin named '{}'; wearing the default skin", _file, initialSkinName);
    }
    if (!_skin) _skin = &_data->DefaultSkin();
    if (!startingAnimation.empty()) _state->SetAnimation(0, startingAnimation, startingLoop);
}

AnimationState& SkeletonInstance::state() {
    EnsureBuilt();
    return *_state;
}

std::shared_ptr<AnimationState> SkeletonInstance::sharedState() {
    EnsureBuilt();
    return _state;
}

void SkeletonInstance::Update(float delta) {
    EnsureBuilt();
    // Held for the whole update: a completion listener may rebuild us, which drops our reference.
    std::shared_ptr<AnimationState> running = _state;
    running->Update(delta);
}

SkeletonPose SkeletonInstance::Pose() {
    EnsureBuilt();
    return _state->Pose();
}

}  // namespace Engine
