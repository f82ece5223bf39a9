#pragma once
// Light: a harmless beam of light, traced every frame against colliders: it bounces off each Mirror it
// meets and ends at the first other thing in its way, lighting a LightReceiver if that is what it ends on.
// Drawn as a scrolling glowing line with a marker at its end. A LightSource aims it and switches it.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/line_renderer.h"

namespace GamePlay {

class Light : public Engine::Component {
public:
    static constexpr float BEAM_DEPTH = 100;
    // A beam caught between mirrors that send it back and forth would never end: it stops at the mirror
    // it meets after this many bounces, lighting nothing.
    static constexpr int MAX_REFLECTIONS = 16;

    bool active = true;                          // whether it is traced and drawn
    Engine::Ref<Engine::LineRenderer> laserLine;  // draws the beam's path
    Engine::Ref<Engine::GameObject> startPoint;   // where the beam starts; its up axis is the first aim
    Engine::Ref<Engine::GameObject> endPoint;     // a marker kept at the beam's end
    Engine::LayerMask layerMask;                  // what the beam meets: mirrors, receivers, what blocks it
    float delta = 0.02f;                          // how far a bounced ray starts back from its mirror
    float maxDistance = 10000;                    // the reach of every ray
    float textureScrollSpeed = 1;                 // texture repeats per second along the beam
    float textureLengthScale = 1;                 // world length of one repeat of the texture

    void SetDirection(Engine::Vec2 direction) { _direction = direction; }
    void AutoUpdateDirection();
    void Active(bool activeLight) { active = activeLight; }
    // Traces this frame's beam, returns its points and lights the receiver it ends on.
    std::vector<Engine::Vec3> GetLaserPoint();

    Engine::Vec2 direction() const { return _direction; }
    const std::vector<Engine::Vec3>& laserPoints() const { return _laserPoints; }

    void Start() override;
    // After the source and the mirrors have turned in their Update.
    void LateUpdate() override;
    std::string TypeName() const override { return "Light"; }

private:
    std::vector<Engine::Vec3> _laserPoints;
    Engine::Vec2 _direction{0, 1};
};

}  // namespace GamePlay
