#include "game/characters/character_animation.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/characters/character_controller.h"
#include "game/level_play/tag_manager.h"
#include "game/player_data/user_data_controller.h"

namespace GamePlay::Characters {

void CharacterAnimation::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
}

std::string CharacterAnimation::SkeletonSkinFor(const std::string& skin) const {
    // The tag is the ball's: the facade's object, or this one when the animation stands alone.
    const CharacterController* c = controller();
    const std::string& tag = c ? c->gameObject().tag : gameObject().tag;
    return skin + (tag == TagManager::BLUE ? "_2" : "_1");
}

void CharacterAnimation::Start() { Prepare(); }

void CharacterAnimation::Prepare() {
    if (_prepared) return;
    _prepared = true;
    _preparing = true;
    std::string skin = UserDataModel::UserDataController::GetSelectedSkin();
    TrySkin(skin);
    _preparing = false;
}

void CharacterAnimation::TrySkin(const std::string& skin) {
    Engine::SkeletonAnimation* skeleton = animation.Get();
    if (!skeleton) return;
    // A skin put on before the first frame stands: the first frame does not replace it with the chosen one.
    _prepared = true;
    _skin = skin;
    skeleton->initialSkinName = SkeletonSkinFor(skin);
    if (!skeleton->skeletonData().FindSkin(skeleton->initialSkinName)) {
        spdlog::warn("'{}' has no skeleton skin '{}'; it keeps the default look", gameObject().name,
                     skeleton->initialSkinName);
        skeleton->initialSkinName.clear();
    }
    skeleton->Rebuild();

    std::shared_ptr<Engine::AnimationState> state = skeleton->SharedAnimationState();
    Engine::Ref<CharacterAnimation> self = SelfRef<CharacterAnimation>();
    state->complete.AddListener([self](Engine::TrackEntry& entry) {
        if (CharacterAnimation* a = self.Get()) a->OnAnimationComplete(entry);
    });
    _subscribed = state;
    // The new state starts empty: the old entries and their completion actions are gone.
    _callback = {};
    _callbackEntry.reset();

    PlayBaseLoop(skin);
    // Trying a skin in the middle of a level must not leave the figure frozen: the idle chain goes on.
    if (!_preparing) PlayIdle();
}

void CharacterAnimation::PlayBaseLoop(const std::string& skin) {
    Engine::SkeletonAnimation* skeleton = animation.Get();
    if (!skeleton) return;
    const std::string& base = skin == DEFAULT_ANIM_SKIN ? defaultAnim : specialAnim;
    if (base.empty()) return;
    skeleton->AnimationState().SetAnimation(BASE_TRACK, base, true);
}

bool CharacterAnimation::PlayAnim(const std::string& animName, int trackIndex, bool isLoop,
                                  std::function<void()> complete) {
    Prepare();
    Engine::SkeletonAnimation* skeleton = animation.Get();
    std::shared_ptr<Engine::TrackEntry> entry;
    if (skeleton && !animName.empty()) entry = skeleton->AnimationState().SetAnimation(trackIndex, animName, isLoop);
    _callback = std::move(complete);
    _callbackEntry = entry;
    if (!entry) {
        _callback = {};
        return false;
    }
    return true;
}

void CharacterAnimation::OnAnimationComplete(Engine::TrackEntry& trackEntry) {
    if (!_callback) return;
    auto owner = _callbackEntry.lock();
    if (owner.get() != &trackEntry) return;
    // Copy: the action may replace _callback (the idle chain does).
    auto callback = _callback;
    callback();
}

const std::string& CharacterAnimation::PickRandom(const std::vector<std::string>& names) {
    static const std::string none;
    if (names.empty()) return none;
    return names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
}

void CharacterAnimation::PlayIdle() {
    _forceStay = false;
    Engine::Ref<CharacterAnimation> self = SelfRef<CharacterAnimation>();
    PlayAnim(PickRandom(idles), ACTION_TRACK, false, [self] {
        if (CharacterAnimation* a = self.Get()) a->PlayIdle();
    });
}

void CharacterAnimation::PlayDie(std::function<void()> oncomplete) {
    _forceStay = false;
    if (!PlayAnim(dieAnim, ACTION_TRACK, false, oncomplete)) {
        // Nothing to watch: the death goes on at once rather than never.
        if (oncomplete) oncomplete();
    }
}

void CharacterAnimation::PlayWinAnim() {
    _forceStay = true;
    PlayAnim(PickRandom(winAnims), ACTION_TRACK, true, {});
}

void CharacterAnimation::PlayCallAnim() {
    _forceStay = true;
    PlayAnim(PickRandom(callAnims), ACTION_TRACK, true, {});
}

void CharacterAnimation::LateUpdate() {
    // After the tweens have turned the icon this frame, so the figure is drawn upright.
    if (!_forceStay) return;
    target->transform().SetRotation(0);
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::CharacterAnimation, "CharacterAnimation") {
    using GamePlay::Characters::CharacterAnimation;
    r.Field("target", &CharacterAnimation::target, {.required = true})
        .Field("animation", &CharacterAnimation::animation)
        .Field("defaultAnim", &CharacterAnimation::defaultAnim)
        .Field("specialAnim", &CharacterAnimation::specialAnim)
        .Field("idles", &CharacterAnimation::idles)
        .Field("callAnims", &CharacterAnimation::callAnims)
        .Field("winAnims", &CharacterAnimation::winAnims)
        .Field("dieAnim", &CharacterAnimation::dieAnim)
        .Method("TrySkin", &CharacterAnimation::TrySkin)
        .Method("PlayIdle", &CharacterAnimation::PlayIdle)
        .Method("PlayWinAnim", &CharacterAnimation::PlayWinAnim)
        .Method("PlayCallAnim", &CharacterAnimation::PlayCallAnim);
}
