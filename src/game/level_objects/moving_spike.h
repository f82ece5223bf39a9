#pragma once
// MovingSpike: a spike that shoots up out of the ground and drops back, on a fixed cycle in game time for the
// whole level. The spike's own hazard does the damage; this only moves it and plays its two sounds.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

class MovingSpike : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> spike;  // the moving part
    float start = 0;                        // its local height when retracted...
    float end = 1;                          // ...and when out
    float timeUp = 0.2f;                    // seconds per stroke
    float timeDown = 0.6f;
    float delayUp = 1;                      // rest before each stroke
    float delayDown = 1;
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    Sound::ClipPtr up;
    Sound::ClipPtr down;

    // One stroke each; each chains to the other when it ends.
    void MoveUp();
    void MoveDown();

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MovingSpike"; }

private:
    void Stroke(float height, float duration, float delay, const Sound::ClipPtr& clip, void (MovingSpike::*next)());

    Engine::TweenHandle _stroke;
};

}  // namespace GamePlay
