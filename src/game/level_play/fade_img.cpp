/*
 * Fades one image to full or zero alpha through a shared helper, and does nothing when no image is
 * set.
 */
#include "game/level_play/fade_img.h"

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace GamePlay {

void FadeImg::FadeIn(float duration) { FadeTo(1, duration); }

void FadeImg::FadeOut(float duration) { FadeTo(0, duration); }

void FadeImg::FadeTo(float alpha, float duration) {
    Engine::Image* target = image.Get();
    if (!target) return;
    // The running tween goes first; otherwise a fade out begun halfway through a fade in would
    // compete with it over the same alpha.
    Engine::Tweens::Kill(static_cast<Engine::Graphic*>(target));
    Engine::UITweens::FadeTo(*target, alpha, duration, Engine::TimeMode::Real).SetEase(Engine::Ease::Linear);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::FadeImg, "FadeImg") {
    using GamePlay::FadeImg;
    r.Field("image", &FadeImg::image)
        .Method("FadeIn", &FadeImg::FadeIn)
        .Method("FadeOut", &FadeImg::FadeOut);
}
