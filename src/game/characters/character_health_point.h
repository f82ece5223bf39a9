#pragma once
// CharacterHealthPoint: takes a ball's hits, kills it and brings it back. Every hit names the checkpoint
// where the ball will reappear; a death is announced at once (onAnyDeath, which the level controller
// hears), while the ball stays visible for its death animation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}
namespace Sound {
class SimpleAudio;
}

namespace GamePlay {
class CheckPoint;
}

namespace GamePlay::Characters {

class CharacterController;

class CharacterHealthPoint : public Engine::Component {
public:
    // How long a dead ball stays visible after its death animation.
    static constexpr float HIDE_DELAY_AFTER_DIE_ANIM = 0.5f;

    // Raised the moment any ball dies, with its facade (empty when the ball has none).
    static Engine::Event<CharacterController*>& onAnyDeath() {
        static Engine::Event<CharacterController*> event;
        return event;
    }

    int32_t maxHp = 1;
    Engine::Ref<Engine::GameObject> dieEffect;
    std::vector<std::shared_ptr<Engine::AudioClip>> diesSounds;
    std::vector<std::shared_ptr<Engine::AudioClip>> reviveSounds;
    Engine::Ref<Sound::SimpleAudio> audio;

    void Init(CharacterController* controller);
    // Ignored while dead. Moves the revival point, takes damage and dies at zero hit points.
    void Damage(CheckPoint* checkPoint, int32_t damage);
    void Die();
    bool IsDie() const { return _isDie; }
    // Alive again at once; shown at the revival checkpoint as its spawn effect starts, onComplete when the
    // effect has finished.
    void Revive(std::function<void()> onComplete);

    int32_t currentHp() const { return _currentHp; }
    CheckPoint* reviveCheckPoint() const { return _reviveCheckPoint.Get(); }
    CharacterController* controller() const { return _controller.Get(); }

private:
    void ShowDeath();
    void RevivalStep();
    Engine::Task HideAfterDieAnim(uint64_t death);
    void PlayRandom(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips);

    int32_t _currentHp = 0;
    Engine::Ref<CheckPoint> _reviveCheckPoint;
    bool _isDie = false;
    // Counts deaths, so a hide still pending from an earlier death never hides a revived ball.
    uint64_t _deaths = 0;
    Engine::Ref<CharacterController> _controller;
};

}  // namespace GamePlay::Characters
