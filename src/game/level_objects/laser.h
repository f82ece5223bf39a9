#pragma once
// Laser: a beam that stops at the first thing in its way and kills the balls whose tags it lists, drawn as a
// scrolling textured line with a marker (its glow) at its end. It is always mounted on a LaserGun or a
// RotateLaser, which aim it and hand it its reach and its tags.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/line_renderer.h"
#include "game/level_play/check_point.h"

namespace GamePlay {

class Laser : public Engine::Component {
public:
    static constexpr float BEAM_DEPTH = 100;

    Engine::Ref<Engine::LineRenderer> laserLine;  // draws the beam
    float textureScrollSpeed = 1;                 // texture widths per second along the beam
    float textureLengthScale = 0.01f;             // world length of one repeat of the texture
    Engine::Ref<Engine::GameObject> startPoint;   // where the beam starts; its up axis aims a hub's beam
    Engine::LayerMask layerMask;                  // what stops the beam
    Engine::Ref<Engine::GameObject> end;          // the glow kept at the beam's end
    Engine::Ref<CheckPoint> checkPoint;           // where a ball it kills comes back

    void Init(float range, std::vector<std::string> tags);
    void SetDirection(Engine::Vec2 direction) { _direction = direction; }
    void AutoUpdateDirection();
    // Traces this frame's beam and returns its points; a listed ball in the way is hit.
    std::vector<Engine::Vec3> GetLaserPoint();

    float distance() const { return _distance; }
    float maxDistance() const { return _maxDistance; }
    Engine::Vec2 direction() const { return _direction; }
    const std::vector<std::string>& collisionTags() const { return _collisionTags; }
    const std::vector<Engine::Vec3>& laserPoints() const { return _laserPoints; }

    void Start() override;
    // After the mounts have aimed it in their Update.
    void LateUpdate() override;
    std::string TypeName() const override { return "Laser"; }

private:
    std::vector<std::string> _collisionTags;
    float _distance = 0;
    float _maxDistance = 10000;
    std::vector<Engine::Vec3> _laserPoints;
    Engine::Vec2 _direction{0, 1};
};

}  // namespace GamePlay
