/*
 * Arranges the points in a circle around the hub, then spins the hub with one endless tween. Awake
 * does the placing, so the ring is laid out before Start begins the turn.
 */
#include "game/level_objects/spin_platform.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GamePlay {

void SpinPlatform::Awake() {
    const Engine::Vec3 hub = transform().position();
    for (const auto& ref : points) {
        Engine::GameObject* p = ref.Get();
        if (!p) continue;
        const Engine::Vec3 at = p->transform().position();
        const Engine::Vec2 out = (at - hub).xy();
        if (out.Length() < 1e-5f) continue;  // no direction to push it out in
        // Keeps the point's direction and depth and changes its distance: hub (2, 1), point (5, 5)
        // and range 10 give direction (0.6, 0.8) and a new place at (8, 9).
        p->transform().SetPosition(Engine::Vec3(hub.xy() + out.Normalized() * range, at.z));
    }
}

void SpinPlatform::Start() {
    Engine::Transform* t = &transform();
    // One loop is a relative half turn lasting speed seconds, so a full turn takes twice that.
    // Incremental loops each go on from where the last ended; restarting would snap the hub back
    // by 180 degrees.
    _turn = Engine::Tween::Rotate([t] { return t->localRotation(); }, [t](float a) { t->SetLocalRotation(a); },
                                  clockWise ? -180.0f : 180.0f, speed, Engine::RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1, Engine::LoopType::Incremental)
                .SetTarget(t, gameObject().Lifetime());
}

void SpinPlatform::OnDestroy() { _turn.Kill(); }

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::SpinPlatform, "SpinPlatform") {
    using GamePlay::SpinPlatform;
    r.Field("range", &SpinPlatform::range, {.min = 0})
        .Field("clockWise", &SpinPlatform::clockWise)
        .Field("speed", &SpinPlatform::speed, {.min = 0.05})
        .Field("points", &SpinPlatform::points, {.required = true});
}
