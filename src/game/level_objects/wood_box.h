#pragma once
// WoodBox: a wooden crate the balls push, ride and drop. It slides with a scraping loop while it moves along
// the ground, thuds when it lands, splashes once when it falls into water (and floats there on the water's
// own buoyancy), and the ball under control rolling on top of it drives it the other way, like a log under
// its feet. A collision relay reports the balls touching it and a trigger relay the water it falls into.
#include <string>
#include <vector>

#include "engine/audio/audio_clip_codec.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "game/audio/simple_audio.h"

namespace Engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace Engine


namespace GamePlay {

class WoodBox : public Engine::Component {
public:
    static constexpr float SLIDE_SPEED = 0.5f;     // slower than this along the ground is silent
    static constexpr float RIDER_HEIGHT = 1.0f;    // a ball this far above the box's centre is on top of it
    static constexpr float PROBE_INSET = 0.1f;
    static constexpr float PROBE_DISTANCE = 0.1f;

    Engine::LayerMask groundAndPlatformLayers;    // what counts as ground under the box
    Engine::Ref<Sound::SimpleAudio> simpleAudio;  // plays the three clips
    Sound::ClipPtr move;                          // sliding, looped
    Sound::ClipPtr drop;                          // landing
    Sound::ClipPtr dropInWater;                   // falling into water
    Engine::Ref<Engine::Rigidbody2D> rigidbody;
    bool grounded = false;                        // set every frame
    Engine::Vec2 baseForce;                       // the box's velocity while the controlled ball rolls on top
    bool isPlayWaterSound = false;                // the splash has sounded (once per box)

    // Bound to the box's collision relay.
    void CollisionEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void CollisionExit(const std::string& triggerTag, Engine::GameObject* triggerObject);
    // Bound to the box's trigger relay, which hears water.
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    bool CheckIsGrounded() const;

    bool IsSliding() const { return _isMove; }
    bool IsFalling() const { return _isDrop; }
    bool InWater() const;
    const std::vector<std::string>& touchingTags() const { return _ballCollisionTags; }

    void Update() override;
    std::string TypeName() const override { return "WoodBox"; }

private:
    Engine::Collider2D* BoxCollider() const;
    void UpdateSounds(Engine::Vec2 v);
    void DriveUnderRider();

    bool _isMove = false;
    bool _isDrop = false;
    std::vector<std::string> _ballCollisionTags;
};

}  // namespace GamePlay
