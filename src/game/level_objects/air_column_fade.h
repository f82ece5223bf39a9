#pragma once
// The fade of a fan's visible air column, shared by both fan kinds: the column's sprite fades to a new
// opacity over game time, and the fan's air area follows once the fade has ended.
#include <functional>

#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class SpriteRenderer;
}

namespace GamePlay {

// Fades `line` to `alpha` over `seconds`, then runs `done`; without a line it only waits. The returned
// handle lets a later switch kill the fade before its end runs.
Engine::TweenHandle FadeAirColumn(Engine::Ref<Engine::SpriteRenderer> line, float alpha, float seconds,
                                  std::function<void()> done);

}  // namespace GamePlay
