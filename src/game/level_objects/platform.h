#pragma once
// Platform: the riding surface of anything that moves under a ball (a moving platform's body, a wheel's
// seat). A ball that lands on top is made the surface's child, which is how the ball knows what carries it
// (the ball moves relative to its parent; see CharacterMovement); it is let go when it leaves. A surface
// hung on a turning body can be held level (fixedRotation). Its collision relay's begin and end events are
// bound to CollisionEnter / CollisionExit. A surface moved by tweens hands on how far it moved over the
// frame; one on a body that physics moves (a pushed wooden box) hands on that body's velocity.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace GamePlay {

class Platform : public Engine::Component {
public:
    // A ball whose centre is not this far above the surface's own position touches it from the side or
    // from below, and is not carried.
    static constexpr float RIDE_HEIGHT = 0.5f;
    // How far from the top (and past the ends) a ball whose contact blinked off still counts as aboard.
    static constexpr float TOP_SLACK = 0.06f;

    // How far above the surface's position a ball's centre must be for its touch to begin a ride: a thin
    // platform takes RIDE_HEIGHT, a tall body (a box) a little under the height at which a ball rests on its
    // top (a landing ball sinks in for a step), so that a ball pressing against its side is never carried.
    float rideHeight = RIDE_HEIGHT;
    bool fixedRotation = true;
    Engine::Vec3 fixedAngle{};  // world Euler angles kept while fixedRotation is set
    Engine::Event<> onCharacterEnter;
    Engine::Event<> onCharacterExit;

    void CollisionEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void CollisionExit(const std::string& triggerTag, Engine::GameObject* triggerObject);
    int countPlayer() const { return _countPlayer; }

    // How fast the surface moved over the last frame (its body's velocity, if physics moves it).
    Engine::Vec2 velocity() const { return _velocity; }

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "Platform"; }

private:
    struct Rider {
        Engine::Ref<Engine::GameObject> ball;
        bool leaving = false;  // its contact ended while it still sat on top
    };
    // Whether the ball still sits on top of the surface, touching or all but touching it.
    bool StillOnTop(Engine::GameObject* ball) const;
    void Leave(std::vector<Rider>::iterator rider);

    int _countPlayer = 0;
    Engine::Vec2 _lastPosition;
    Engine::Vec2 _velocity;
    bool _measured = false;
    // The balls that landed on top: only their leaving counts.
    std::vector<Rider> _riders;
};

}  // namespace GamePlay
