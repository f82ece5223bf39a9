#pragma once
// CharacterAnimation: the ball's figure — which skin variant it wears (red or blue), its base loop, the idle
// chain, calling and celebration loops and the death animation, and keeping the figure upright while it
// calls or celebrates even though the icon under it spins.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class AnimationState;
class GameObject;
class SkeletonAnimation;
class TrackEntry;
}  // namespace Engine

namespace GamePlay::Characters {

class CharacterController;

class CharacterAnimation : public Engine::Component {
public:
    static constexpr int BASE_TRACK = 0;
    static constexpr int ACTION_TRACK = 1;
    // The skin whose figure plays defaultAnim as its base loop; every other skin plays specialAnim.
    static inline const std::string DEFAULT_ANIM_SKIN = "21";

    // Configured on the ball template.
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Engine::SkeletonAnimation> animation;
    std::string defaultAnim;
    std::string specialAnim;
    std::vector<std::string> idles;
    std::vector<std::string> callAnims;
    std::vector<std::string> winAnims;
    std::string dieAnim;

    void Init(CharacterController* controller);
    // Wears the ball's variant of the catalogue skin (skin_1 red, skin_2 blue) and starts a new animation
    // state for it.
    void TrySkin(const std::string& skin);
    // Plays animName on trackIndex, replacing what the track played; complete becomes the action run when
    // that animation completes (every loop for a looping one). Returns false when nothing could be played.
    bool PlayAnim(const std::string& animName, int trackIndex, bool isLoop, std::function<void()> complete);
    void OnAnimationComplete(Engine::TrackEntry& trackEntry);
    void PlayIdle();
    void PlayDie(std::function<void()> oncomplete);
    void PlayWinAnim();
    void PlayCallAnim();

    // The skeleton skin this ball wears for a catalogue skin.
    std::string SkeletonSkinFor(const std::string& skin) const;
    bool forceStay() const { return _forceStay; }
    CharacterController* controller() const { return _controller.Get(); }

    void Start() override;
    void LateUpdate() override;

private:
    // The first frame's set-up: the chosen skin and its base loop. Runs once, before anything else plays,
    // because putting on a skin replaces the animation state.
    void Prepare();
    void PlayBaseLoop(const std::string& skin);
    static const std::string& PickRandom(const std::vector<std::string>& names);

    std::function<void()> _callback;
    // The animation whose completion runs _callback: completions of the base loop on the other track must
    // not cut the death short or restart the idle chain early.
    std::weak_ptr<Engine::TrackEntry> _callbackEntry;
    bool _forceStay = false;
    bool _prepared = false;
    bool _preparing = false;
    std::string _skin;
    Engine::Ref<CharacterController> _controller;
    std::weak_ptr<Engine::AnimationState> _subscribed;
};

}  // namespace GamePlay::Characters
