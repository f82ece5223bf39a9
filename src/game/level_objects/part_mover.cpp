/*
 * Builds tweens that change one local coordinate or the local z angle of a part. Each move takes a
 * number from Claim and shares the _latest counter with its setter, which writes to the part only
 * while that number is still the newest. The counter is held by shared_ptr, so a tween can go on
 * checking it after the PartMover is gone.
 */
#include "game/level_objects/part_mover.h"

#include "engine/core/game_object.h"

namespace GamePlay {

namespace {

template <class Apply>
Engine::TweenHandle MoveAxis(Engine::GameObject& part, float from, float to, float duration,
                             std::shared_ptr<uint64_t> latest, uint64_t move, Apply apply) {
    Engine::Transform* t = &part.transform();
    // The tween reads and writes this copy, not the part, so a move that has been overtaken keeps
    // its own course instead of picking up the newer move's position.
    auto value = std::make_shared<float>(from);
    return Engine::Tween::To([value] { return *value; },
                             [value, latest, move, t, apply](float v) {
                                 *value = v;
                                 // If move 1 is running when move 2 is claimed, the counter reads
                                 // 2, and move 1 goes on counting without touching the part.
                                 if (*latest == move) apply(*t, v);
                             },
                             to, duration)
        .SetTarget(t, part.Lifetime());
}

}  // namespace

Engine::TweenHandle PartMover::MoveLocalX(Engine::GameObject& part, float x, float duration) {
    // _latest is passed as a pointer to the shared counter, so it does not matter whether Claim is
    // evaluated before or after it.
    return MoveAxis(part, part.transform().localPosition().x, x, duration, _latest, Claim(),
                    [](Engine::Transform& t, float v) {
                        Engine::Vec3 p = t.localPosition();
                        p.x = v;
                        t.SetLocalPosition(p);
                    });
}

Engine::TweenHandle PartMover::MoveLocalY(Engine::GameObject& part, float y, float duration) {
    return MoveAxis(part, part.transform().localPosition().y, y, duration, _latest, Claim(),
                    [](Engine::Transform& t, float v) {
                        Engine::Vec3 p = t.localPosition();
                        p.y = v;
                        t.SetLocalPosition(p);
                    });
}

Engine::TweenHandle PartMover::RotateLocalZ(Engine::GameObject& part, float degrees, float duration) {
    Engine::Transform* t = &part.transform();
    const uint64_t move = Claim();
    auto latest = _latest;
    auto angle = std::make_shared<float>(t->localEulerAngles().z);
    return Engine::Tween::Rotate([angle] { return *angle; },
                                 [angle, latest, move, t](float v) {
                                     *angle = v;
                                     // Sets the x and y angles to 0, unlike the position moves,
                                     // which keep the other coordinates.
                                     if (*latest == move) t->SetLocalEulerAngles({0, 0, v});
                                 },
                                 degrees, duration)
        .SetTarget(t, part.Lifetime());
}

}  // namespace GamePlay
