/*
 * Turns hits into deaths and deaths into revivals. Damage lowers the hit points and calls Die,
 * which starts the sound and animation and leaves ShowDeath to a delayed task; Revive later hands
 * RevivalStep to the checkpoint's spawn effect. The dead flag and the death counter tie these
 * delayed steps together, so each one can tell whether the death it belongs to is still current.
 */
#include "game/characters/character_health_point.h"

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/audio/simple_audio.h"
#include "game/characters/character_animation.h"
#include "game/characters/character_controller.h"
#include "game/level_play/check_point.h"

namespace GamePlay::Characters {

void CharacterHealthPoint::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
}

void CharacterHealthPoint::Damage(CheckPoint* checkPoint, int32_t damage) {
    if (_isDie) return;  // two hazards in one step kill once
    // The latest accepted hit decides the revival point, even when it names none: a null
    // checkpoint clears the earlier one.
    _reviveCheckPoint = checkPoint ? checkPoint->SelfRef<CheckPoint>() : Engine::Ref<CheckPoint>();
    _currentHp -= damage;
    if (_currentHp <= 0) Die();
}

void CharacterHealthPoint::PlayRandom(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    if (clips.empty()) return;
    // This relies on Range leaving out its upper bound: with 3 clips the index must be 0, 1 or 2.
    const auto& clip = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(clip, false, 0);
}

void CharacterHealthPoint::ShowDeath() {
    if (Engine::GameObject* effect = dieEffect.Get()) effect->SetActive(true);
    if (CharacterController* c = controller()) c->HideBall(true);
}

Engine::Task CharacterHealthPoint::HideAfterDieAnim(uint64_t death) {
    co_await Engine::Delay(HIDE_DELAY_AFTER_DIE_ANIM);
    // Suppose the ball dies (death 1), is revived and dies again (death 2) within the delay. The
    // first task wakes to a dead ball, but 1 is not 2, so it leaves the hiding to the second.
    if (_isDie && death == _deaths) ShowDeath();
}

void CharacterHealthPoint::Die() {
    _isDie = true;
    const uint64_t death = ++_deaths;
    CharacterController* c = controller();
    // Without death sounds the death animation is skipped too, and the ball is hidden at once.
    if (!diesSounds.empty()) {
        PlayRandom(diesSounds);
        if (c) {
            Engine::Ref<CharacterHealthPoint> self = SelfRef<CharacterHealthPoint>();
            c->PlayDie([self, death] {
                if (CharacterHealthPoint* hp = self.Get()) hp->HideAfterDieAnim(death).BindTo(*hp);
            });
        } else {
            HideAfterDieAnim(death).BindTo(*this);
        }
    } else {
        ShowDeath();
    }
    // The level controller hears of the death now, not after the animation.
    onAnyDeath().Invoke(c);
}

void CharacterHealthPoint::Revive(std::function<void()> onComplete) {
    // Clearing the flag first also disarms a hide that is still waiting.
    _isDie = false;
    CheckPoint* checkPoint = _reviveCheckPoint.Get();
    if (!checkPoint) {
        // A ball revived without ever being hit has nowhere to go: it comes back where it is.
        spdlog::warn("'{}' revived without a checkpoint; it reappears where it is", gameObject().name);
        RevivalStep();
        if (onComplete) onComplete();
        return;
    }
    Engine::Ref<CharacterHealthPoint> self = SelfRef<CharacterHealthPoint>();
    checkPoint->StartSpawnEffect(
        [self] {
            if (CharacterHealthPoint* hp = self.Get()) hp->RevivalStep();
        },
        std::move(onComplete));
}

void CharacterHealthPoint::RevivalStep() {
    CharacterController* c = controller();
    if (c) c->HideBall(false);
    PlayRandom(reviveSounds);
    if (c) {
        if (CharacterAnimation* anim = c->animation.Get()) anim->PlayIdle();
        // A direction still held from before the death would otherwise roll the ball away from the
        // checkpoint.
        c->CancelAllMove();
    }
    _currentHp = maxHp;
    if (CheckPoint* checkPoint = _reviveCheckPoint.Get()) {
        Engine::Vec3 at = checkPoint->transform().position();
        // Only x and y are taken over, so the ball keeps its own depth: checkpoint (5, 2, 0) and
        // ball z -1 give (5, 2, -1).
        transform().SetPosition(Engine::Vec3(at.x, at.y, transform().position().z));
    }
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::CharacterHealthPoint, "CharacterHealthPoint") {
    using GamePlay::Characters::CharacterHealthPoint;
    r.Field("maxHp", &CharacterHealthPoint::maxHp, {.min = 1})
        .Field("dieEffect", &CharacterHealthPoint::dieEffect)
        .Field("diesSounds", &CharacterHealthPoint::diesSounds)
        .Field("reviveSounds", &CharacterHealthPoint::reviveSounds)
        .Field("audio", &CharacterHealthPoint::audio);
}
