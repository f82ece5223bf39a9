#pragma once
// SkeletonAnimation: the ball figure in the world. It wears a skin of its skeleton data, plays animations
// through its AnimationState on the frame's scaled time, and draws the blended pose at its object, one body
// radius `radius` world units. Game code rebuilds it after choosing a skin (initialSkinName + Rebuild), which
// replaces the animation state — listeners of the old state are dropped, so callers subscribe again.
#include <memory>
#include <string>

#include "engine/render/drawable.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_instance.h"
#include "engine/skeleton/skeleton_painter.h"

namespace Engine {

class SkeletonAnimation : public Drawable {
public:
    // Content configuration; read when the figure is first built and by Rebuild.
    std::string skeletonDataFile;   // under content/, e.g. "skeleton/ball.json"
    std::string initialSkinName;    // empty: the data's default skin
    std::string startingAnimation;  // played on track 0 by every (re)build when set
    bool loop = true;               // for startingAnimation
    float timeScale = 1;
    float radius = 0.5f;            // body radius in the object's units
    Vec2 offset{};                  // body centre relative to the object
    bool shadow = true;

    // Reads a skeleton file now (cached per file) and rebuilds a figure already built. A broken file is
    // logged and leaves a plain figure; the result says whether it was read.
    bool SetSkeletonData(const std::string& file);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& skeletonData();

    // Changes the worn skin now, keeping the animations; unknown names are logged and change nothing.
    bool SetSkin(const std::string& name);
    const SkeletonSkin& skin();

    // Puts on initialSkinName and starts a new animation state (see the header comment).
    void Rebuild();
    Engine::AnimationState& AnimationState();
    std::shared_ptr<Engine::AnimationState> SharedAnimationState();
    SkeletonPose Pose();

    void Update() override;
    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;

private:
    void EnsureBuilt();
    // Hands the configured skin and starting animation to the figure before it (re)builds.
    void SyncSettings();
    // The object's placement split into an upright frame (position and size) and the figure's turn.
    Affine2D UprightMatrix(FigureFrame& frame) const;

    SkeletonInstance _instance;
    std::string _loadedFile;
    bool _dataRead = false;
};

}  // namespace Engine
