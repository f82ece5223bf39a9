/*
 * Ties the configured fields to one SkeletonInstance and builds it lazily. Accessors such as
 * skin(), Pose() and Advance() go through EnsureBuilt, which first reloads the data when
 * skeletonDataFile no longer matches _loadedFile and then builds the instance if it has no state
 * yet. SyncSettings runs before the calls that may rebuild the instance, because a rebuild reads
 * the instance's own copies of the settings.
 */
#include "engine/skeleton/skeleton_figure.h"

namespace Engine {

bool SkeletonFigure::SetSkeletonData(const std::string& file) {
    skeletonDataFile = file;
    // Recorded before the load and kept even if it fails, so a broken path is tried once rather
    // than on every access.
    _loadedFile = file;
    _dataRead = true;
    SyncSettings();
    return _instance.LoadData(file);
}

void SkeletonFigure::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _loadedFile = skeletonDataFile;
    _dataRead = true;
    SyncSettings();
    _instance.SetData(std::move(data), skeletonDataFile);
}

void SkeletonFigure::SyncSettings() {
    _instance.initialSkinName = initialSkinName;
    _instance.startingAnimation = startingAnimation;
    _instance.startingLoop = StartingLoop();
}

const SkeletonData& SkeletonFigure::skeletonData() {
    if (!_dataRead || _loadedFile != skeletonDataFile) {
        if (skeletonDataFile.empty()) {
            _dataRead = true;
            _loadedFile.clear();
        } else {
            SetSkeletonData(skeletonDataFile);
        }
    }
    return _instance.data();
}

void SkeletonFigure::EnsureBuilt() {
    skeletonData();
    if (!_instance.built()) Rebuild();
}

bool SkeletonFigure::SetSkin(const std::string& name) {
    EnsureBuilt();
    return _instance.SetSkin(name);
}

const SkeletonSkin& SkeletonFigure::skin() {
    EnsureBuilt();
    return _instance.skin();
}

void SkeletonFigure::Rebuild() {
    skeletonData();
    SyncSettings();
    _instance.Rebuild();
}

AnimationState& SkeletonFigure::AnimationState() {
    EnsureBuilt();
    return _instance.state();
}

std::shared_ptr<AnimationState> SkeletonFigure::SharedAnimationState() {
    EnsureBuilt();
    return _instance.sharedState();
}

SkeletonPose SkeletonFigure::Pose() {
    EnsureBuilt();
    return _instance.Pose();
}

void SkeletonFigure::Advance(float delta) {
    EnsureBuilt();
    _instance.Update(delta);
}

}  // namespace Engine
