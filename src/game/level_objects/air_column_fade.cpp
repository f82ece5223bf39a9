/*
 * Tweens the sprite's alpha from its current value to the requested one, looking the sprite up
 * again on each read and write because it can disappear during the fade.
 */
#include "game/level_objects/air_column_fade.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace GamePlay {

Engine::TweenHandle FadeAirColumn(Engine::Ref<Engine::SpriteRenderer> line, float alpha, float seconds,
                                  std::function<void()> done) {
    Engine::SpriteRenderer* l = line.Get();
    // The interval lasts as long as the fade would, so the caller's follow-up keeps its timing
    // without a sprite.
    if (!l) return Engine::Tween::Sequence().AppendInterval(seconds).AppendCallback(std::move(done));
    return Engine::Tween::To([line] { return line ? line->color.a : 0.0f; },
                             [line](float a) {
                                 if (Engine::SpriteRenderer* s = line.Get()) s->color.a = a;
                             },
                             alpha, seconds)
        .SetTarget(l, l->gameObject().Lifetime())
        .OnComplete(std::move(done));
}

}  // namespace GamePlay
