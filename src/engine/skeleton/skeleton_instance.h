#pragma once
// SkeletonInstance: one living figure — its data, the skin it wears and its animation state. Both the world
// SkeletonAnimation and the UI SkeletonGraphic are thin hosts around it, so they behave the same.
#include <memory>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"

namespace Engine {

class SkeletonInstance {
public:
    SkeletonInstance();

    // Reads the skeleton file (cached). A broken or missing file is logged; the figure then has no skins
    // and no animations and draws a plain ball. Returns whether the file was read.
    bool LoadData(const std::string& file);
    // Uses data already loaded; null means none. Either call rebuilds a figure that was already built
    // (with the initialSkinName and startingAnimation set at that time).
    void SetData(std::shared_ptr<const SkeletonData> data, std::string file = {});
    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }
    const std::string& dataFile() const { return _file; }

    // The skin used by Rebuild (empty: the data's default skin).
    std::string initialSkinName;
    // Played on track 0 by every Rebuild when set.
    std::string startingAnimation;
    bool startingLoop = true;

    // Changes the skin worn now, keeping the animation state. An unknown name is logged and changes nothing.
    bool SetSkin(const std::string& name);
    const SkeletonSkin& skin();
    const std::string& skinName() { return skin().name; }

    // Puts on initialSkinName and replaces the animation state with a fresh one (the old one is disposed:
    // its listeners never hear from it again), then plays startingAnimation.
    void Rebuild();
    // The current animation state, building the figure on first use.
    AnimationState& state();
    std::shared_ptr<AnimationState> sharedState();
    bool built() const { return _state != nullptr; }

    void Update(float delta);
    SkeletonPose Pose();

private:
    void EnsureBuilt() {
        if (!_state) Rebuild();
    }

    std::shared_ptr<const SkeletonData> _data;
    std::string _file;
    const SkeletonSkin* _skin = nullptr;
    std::shared_ptr<AnimationState> _state;
};

}  // namespace Engine
