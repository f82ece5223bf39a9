#pragma once
// BigFanFactory: an industrial fan with visible blades that flicker like a spinning rotor while it runs. Its
// air column pushes through whatever force area the level gives the column's collider; switches turn it on
// and off, and the column fades in and out over a second, pushing from the end of the fade-in until the end
// of the fade-out.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class BigFanFactory : public Engine::Component {
public:
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr float BLADE_FLICK_SECONDS = 0.05f;

    bool close = false;
    Engine::Ref<Engine::GameObject> effect;         // the blowing effect, shown while on
    Engine::Ref<Engine::SpriteRenderer> line;       // the visible air column
    Engine::Ref<Engine::GameObject> spin;           // the blades
    Engine::Ref<Engine::Collider2D> collider;       // the air area, enabled only while on
    Engine::Ref<Sound::SimpleAudio> audio;          // its own clip plays once when switched on

    void Open();
    void Close();
    bool IsOpen() const { return _isOpen; }
    bool IsSpinning() const;

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "BigFanFactory"; }

private:
    void Run(bool withSound);
    void Fade(float alpha, bool colliderAtEnd);

    bool _isOpen = true;
    Engine::TweenHandle _fade;
    Engine::TweenHandle _spin;
};

}  // namespace GamePlay
