#pragma once
// SkeletonFigure: what the world figure (SkeletonAnimation) and the UI figure (SkeletonGraphic) share — the
// configured skeleton file, skin and starting animation, the lazily built figure, and the skin and animation
// calls game code makes. Rebuilding replaces the animation state: listeners of the old state are dropped, so
// callers subscribe again.
#include <memory>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_instance.h"

namespace Engine {

class SkeletonFigure {
public:
    virtual ~SkeletonFigure() = default;

    // Content configuration; read when the figure is first built and by Rebuild.
    std::string skeletonDataFile;   // under content/, e.g. "skeleton/ball.json"
    std::string initialSkinName;    // empty: the data's default skin
    std::string startingAnimation;  // played on track 0 by every (re)build when set
    float timeScale = 1;

    // Reads a skeleton file now (cached per file) and rebuilds a figure already built. A broken file is
    // logged and leaves a plain figure; the result says whether it was read.
    bool SetSkeletonData(const std::string& file);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& skeletonData();

    // Changes the worn skin now, keeping the animations; unknown names are logged and change nothing.
    bool SetSkin(const std::string& name);
    const SkeletonSkin& skin();

    // Puts on initialSkinName and starts a new animation state.
    void Rebuild();
    Engine::AnimationState& AnimationState();
    std::shared_ptr<Engine::AnimationState> SharedAnimationState();
    SkeletonPose Pose();

protected:
    // Whether startingAnimation loops (each figure names this setting its own way in content).
    virtual bool StartingLoop() const = 0;
    // Builds the figure on first use: fields set by content or code right after creation are honoured.
    void EnsureBuilt();
    // Advances the animations by an already scaled delta.
    void Advance(float delta);
    SkeletonInstance& instance() { return _instance; }
    const SkeletonInstance& instance() const { return _instance; }

private:
    // Hands the configured skin and starting animation to the figure before it (re)builds.
    void SyncSettings();

    SkeletonInstance _instance;
    std::string _loadedFile;
    bool _dataRead = false;
};

}  // namespace Engine
