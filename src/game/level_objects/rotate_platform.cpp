/*
 * Turns the leaf between its two angles with one tween at a time. Start snaps to the starting pose
 * without a tween; Open and Close both go through TurnTo, which replaces a turn still under way.
 */
#include "game/level_objects/rotate_platform.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GamePlay {

void RotatePlatform::Start() {
    if (Engine::GameObject* leaf = platform.Get()) leaf->transform().SetLocalRotation(isOpen ? openAngle : closeAngle);
}

// The tween is bound to the leaf, which may outlive this component, so it is stopped here.
void RotatePlatform::OnDestroy() { _turn.Kill(); }

void RotatePlatform::Open(std::function<void()> complete) { TurnTo(openAngle, std::move(complete)); }

void RotatePlatform::Close() { TurnTo(closeAngle, {}); }

void RotatePlatform::TurnTo(float angle, std::function<void()> complete) {
    Engine::GameObject* leaf = platform.Get();
    // Without a leaf nothing turns and complete is not called.
    if (!leaf) return;
    // Two live turns would both write the leaf's rotation. The new one sets out from the present
    // angle and takes the full duration, however little is left to turn.
    _turn.Kill();
    Engine::Transform* t = &leaf->transform();
    _turn = Engine::Tween::Rotate([t] { return t->localRotation(); }, [t](float a) { t->SetLocalRotation(a); }, angle,
                                  duration, Engine::RotateMode::Fast)
                .SetEase(Engine::Ease::Linear)
                .SetTarget(t, leaf->Lifetime());
    if (complete) _turn.OnComplete(std::move(complete));
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::RotatePlatform, "RotatePlatform") {
    using GamePlay::RotatePlatform;
    r.Field("isOpen", &RotatePlatform::isOpen)
        .Field("platform", &RotatePlatform::platform, {.required = true})
        .Field("closeAngle", &RotatePlatform::closeAngle)
        .Field("openAngle", &RotatePlatform::openAngle)
        .Field("duration", &RotatePlatform::duration, {.min = 0});
}
