#pragma once
// BigFanFactory: an industrial fan with visible blades that flicker like a spinning rotor while it runs. Its
// air column pushes through whatever force area the level gives the column's collider; switches turn it on
// and off, and the column fades in and out over a second, pushing from the end of the fade-in until the end
// of the fade-out.
#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/level_objects/big_fan_base.h"

namespace GamePlay {

// Its audio's clip plays once when it is switched on.
class BigFanFactory : public BigFanBase {
public:
    static constexpr float BLADE_FLICK_SECONDS = 0.05f;

    Engine::Ref<Engine::GameObject> spin;           // the blades
    Engine::Ref<Engine::Collider2D> collider;       // the air area, enabled only while on

    void Open();
    void Close();
    bool IsSpinning() const;

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "BigFanFactory"; }

protected:
    Engine::Collider2D* AirArea() const override;

private:
    void Run(bool withSound);

    Engine::TweenHandle _spin;
};

}  // namespace GamePlay
