#pragma once
// DamageObject: the base of everything that hurts a ball on contact. A hit always does 1 damage, pushes the
// ball by addForce and names the checkpoint where the ball comes back.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level_play/check_point.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class DamageObject : public Engine::Component {
public:
    static constexpr int32_t DAMAGE = 1;

    // Configured: where a ball this hazard kills comes back. Required in content (the loader refuses a hazard
    // without it), except for water, which may be harmless.
    Engine::Ref<CheckPoint> checkPoint;
    // Configured: knock-back added to the ball's velocity at the hit; may be zero.
    Engine::Vec2 addForce;

    // Hits the ball `target`; an object that is not a ball is ignored.
    void DamageTarget(Engine::GameObject* target);
    // The same, with the knock-back given in world axes (a hazard that aims turns addForce with itself).
    void DamageTarget(Engine::GameObject* target, Engine::Vec2 knockBack);

    // checkPointRequired: content must name the checkpoint (only water, which may be harmless, can go without).
    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r, bool checkPointRequired = true) {
        r.Field("checkPoint", &DamageObject::checkPoint, {.required = checkPointRequired})
            .Field("addForce", &DamageObject::addForce);
    }
};

}  // namespace GamePlay
