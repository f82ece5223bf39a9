#include "game/level_objects/spinner.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace GamePlay {

void Spinner::Update() {
    float dt = ignoreTimeScale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    if (dt <= 0) return;
    // Kept within one turn so the angle never loses precision over a long level.
    float angle = std::fmod(transform().localRotation() + degreesPerSecond * dt, 360.0f);
    transform().SetLocalRotation(angle);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Spinner, "Spinner") {
    r.Field("degreesPerSecond", &GamePlay::Spinner::degreesPerSecond)
        .Field("ignoreTimeScale", &GamePlay::Spinner::ignoreTimeScale);
}
