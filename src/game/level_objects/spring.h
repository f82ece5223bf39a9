#pragma once
// Spring: a pad that launches a ball landing on it. Its collision relay reports the landing; the ball's
// velocity gets `force` at once, and the spring's visible part squashes and bounces back a moment later with
// its boing.
#include <string>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class Spring : public Engine::Component {
public:
    static constexpr float PUNCH_DELAY = 0.05f;
    static constexpr float PUNCH_SECONDS = 1.0f;
    static constexpr float PUNCH_DEPTH = 0.3f;

    Engine::Vec2 force;                        // added to the ball's velocity
    Engine::Ref<Engine::GameObject> obj;       // the visible part that bounces
    Engine::Ref<Sound::SimpleAudio> audio;     // its own clip is the boing

    // Bound to the pad's collision relay.
    void CollisionEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    bool IsBouncing() const { return _punch.IsActive(); }

    void OnDestroy() override;
    std::string TypeName() const override { return "Spring"; }

private:
    Engine::Task Launch();

    Engine::TweenHandle _punch;
};

}  // namespace GamePlay
