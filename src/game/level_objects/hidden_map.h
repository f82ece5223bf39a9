#pragma once
// HiddenMap: the cover over a hidden passage. It fades away while a ball is inside, revealing what lies behind
// it, and fades back when a ball leaves. Driven by a trigger relay whose enter and exit the level binds to
// TriggerEnter / TriggerExit; it follows the last report and keeps no count of the balls inside.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class GameObject;
class ShapeRenderer;
class SpriteRenderer;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class HiddenMap : public Engine::Component {
public:
    static constexpr float FADE_TIME = 0.5f;

    // Configured: the cover whose opacity fades (required), the sprites drawn on it that fade with it (its
    // soil and grass), the sound player and the two clips.
    Engine::Ref<Engine::ShapeRenderer> renderder;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> details;
    Engine::Ref<Sound::SimpleAudio> audio;
    std::shared_ptr<Engine::AudioClip> enter;
    std::shared_ptr<Engine::AudioClip> exit;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);

    // The cover's opacity now, 1 fully drawn, 0 gone.
    float opacity() const { return _opacity; }

    void Awake() override;
    void OnDestroy() override;

private:
    void FadeTo(float target, const std::shared_ptr<Engine::AudioClip>& clip);
    void Apply(float opacity);

    float _opacity = 1;
    // Each part's own alpha at full opacity: the cover, then the details in order.
    std::vector<float> _fullAlpha;
    Engine::TweenHandle _fade;
};

}  // namespace GamePlay
