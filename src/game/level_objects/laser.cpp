/*
 * Traces one ray per frame, damages a listed ball it strikes and draws the result. LateUpdate
 * calls GetLaserPoint, stores the points, measures the first segment and passes them to the line
 * and the end marker. Init and the direction setters only store values, which the next trace picks
 * up.
 */
#include "game/level_objects/laser.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/characters/character_controller.h"

namespace GamePlay {

void Laser::Init(float range, std::vector<std::string> tags) {
    _maxDistance = range;
    _collisionTags = std::move(tags);
}

void Laser::AutoUpdateDirection() {
    // Without a start point the last direction stays, at first straight up.
    if (Engine::GameObject* s = startPoint.Get()) _direction = s->transform().up();
}

// Tracing has a side effect: a call may damage a ball, so an extra call in a frame can cost it
// another point. Without a start point the list is empty.
std::vector<Engine::Vec3> Laser::GetLaserPoint() {
    std::vector<Engine::Vec3> out;
    Engine::GameObject* s = startPoint.Get();
    if (!s) return out;
    const Engine::Vec2 origin = s->transform().position().xy();
    out.push_back({origin, s->transform().position().z});
    Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(origin, _direction, _maxDistance, layerMask);
    if (!hit) {
        // The end lies _maxDistance away only for a direction of length 1: from (0, 0) along (0,
        // 1) with 50 it is (0, 50).
        out.push_back({origin + _direction * _maxDistance, BEAM_DEPTH});
        return out;
    }
    Engine::GameObject& struck = hit.collider->gameObject();
    auto* ball = struck.GetComponent<Characters::CharacterController>();
    // The collider may sit on a child of the ball, so the parents are searched too.
    if (!ball) ball = struck.GetComponentInParent<Characters::CharacterController>();
    if (ball) {
        const std::string& tag = ball->gameObject().tag;
        if (std::find(_collisionTags.begin(), _collisionTags.end(), tag) != _collisionTags.end()) {
            // Hit every frame while it touches: a tougher ball loses a point per frame until it dies.
            ball->Damage(checkPoint.Get(), {}, 1);
            return out;
        }
    }
    // A wall, a box or a ball it does not kill shields what lies behind.
    out.push_back({hit.point, BEAM_DEPTH});
    return out;
}

void Laser::Start() { _laserPoints.clear(); }

void Laser::LateUpdate() {
    _laserPoints = GetLaserPoint();
    std::vector<Engine::Vec2> flat;
    for (const auto& p : _laserPoints) flat.push_back(p.xy());
    // Measured before flat is moved into the line; fewer than two points count as length 0.
    _distance = flat.size() >= 2 ? Engine::Vec2::Distance(flat[0], flat[1]) : 0;
    if (Engine::LineRenderer* line = laserLine.Get()) {
        line->useWorldSpace = true;
        // The texture repeats every textureLengthScale along the beam and runs from the gun outwards.
        line->textureLength = textureLengthScale;
        line->scrollSpeed = textureScrollSpeed;
        line->SetPositions(std::move(flat));
    }
    if (Engine::GameObject* marker = end.Get(); marker && !_laserPoints.empty()) {
        marker->transform().SetPosition(_laserPoints.back().xy());
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Laser, "Laser") {
    using GamePlay::Laser;
    r.Field("laserLine", &Laser::laserLine, {.required = true})
        .Field("textureScrollSpeed", &Laser::textureScrollSpeed)
        .Field("textureLengthScale", &Laser::textureLengthScale, {.min = 0.001})
        .Field("startPoint", &Laser::startPoint, {.required = true})
        .Field("layerMask", &Laser::layerMask, {.required = true})
        .Field("end", &Laser::end)
        .Field("checkPoint", &Laser::checkPoint, {.required = true});
}
