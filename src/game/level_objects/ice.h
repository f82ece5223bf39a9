#pragma once
// Ice: a block of ice that a mechanism freezes into a solid platform and thaws away again. Frozen it is opaque
// and solid; thawed it is see-through and balls pass through it. The switch to solid waits for the end of the
// fade-in (a ball only stands on ice it can see); the switch to passable is at once. Bound in the level content
// to a switch's or light receiver's events (OnActive / DeActive).
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class Ice : public Engine::Component {
public:
    static constexpr float FADE_TIME = 0.5f;

    // Configured: the ice's sprite, drawn resizable (required), its box collider (required), the sound player
    // whose own clip is the freezing sound, and whether the level starts with it frozen.
    Engine::Ref<Engine::SpriteRenderer> iceRenderer;
    Engine::Ref<Engine::BoxCollider2D> collider2D;
    Engine::Ref<Sound::SimpleAudio> audio;
    bool frozen = true;

    void OnActive();
    void DeActive();

    bool isSolid() const;
    float opacity() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FitCollider();
    void SetOpacity(float a);

    Engine::TweenHandle _fade;
};

}  // namespace GamePlay
