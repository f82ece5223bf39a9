#pragma once
// Stamping: a stamper whose two jaws slam together and part again on a fixed cycle in game time. The jaws
// carry their own hazards; this only moves them and plays the closing and opening sounds.
#include "engine/audio/audio_clip_codec.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

class Stamping : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> left;   // the jaws, moved along their local horizontal axis
    Engine::Ref<Engine::GameObject> right;
    float distance = 1;                     // how far each jaw travels between open and closed
    float duration = 0.2f;                  // seconds per stroke
    float delay = 1;                        // rest before every stroke
    float firstDelay = 0;                   // extra wait before the level's first stroke
    Engine::Ref<Sound::SimpleAudio> audio;
    Sound::ClipPtr on;                      // closing
    Sound::ClipPtr off;                     // opening

    static constexpr float DELTA = 0.85f;   // each jaw's offset from the centre when closed

    void Move(float delay, std::function<void()> complete);
    void ReserveMove(float delay, std::function<void()> complete);
    void AutoMove();
    void AutoReserveMove();
    // The open pose.
    void OnvalueChange();

    // The jaws open before anything moves, so a ball placed near them is not swept when the level starts.
    void Awake() override { OnvalueChange(); }
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Stamping"; }

private:
    void Stroke(float leftX, float wait, const Sound::ClipPtr& clip, std::function<void()> complete);
    Engine::TweenHandle JawTween(Engine::GameObject* jaw, float x, float wait);

    Engine::TweenHandle _left, _right, _first;
};

}  // namespace GamePlay
