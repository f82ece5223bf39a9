#pragma once
// TrySkin: a token that dresses both balls in a skin the player does not own yet, for the rest of the level —
// free, or for watching a rewarded ad. The skin is picked when the level starts, among the skins the player
// lacks (among all of them when the player owns every skin), and shown on the token's two small figures.
// Nothing is stored: the player does not own the skin afterwards.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Item {

class TrySkin : public Engine::Component {
public:
    // The skin's base name; replaced by the pick at the level's first frame.
    std::string trySkinName;
    // Configured: the pick-up sound (keep it off the token's object, which is hidden), the two figures on
    // the token, and whether the token costs a rewarded ad.
    Engine::Ref<Sound::SimpleAudio> audio;
    Engine::Ref<Engine::SkeletonAnimation> skeletonRed;
    Engine::Ref<Engine::SkeletonAnimation> skeletonBlue;
    bool adsItem = true;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    // Both balls wear trySkinName (each its own variant).
    void ActiveSkin();
    // Dresses the token's figures in trySkinName.
    void OnValueChange();
    // The base names of the figure's skins, one per skin, without the first "default" and the first "0".
    std::vector<std::string> GetAllSkinName() const;
    // The choice the first frame makes: a skin the player does not own, any skin when none is left.
    std::string PickSkin() const;

    void Start() override;
};

}  // namespace GamePlay::Item
