#pragma once
// UI tweens: one-line animations of UI elements on top of Engine::Tween. Each tween is bound to the
// component it animates, so it dies silently with its element, and is keyed so Tweens::Kill can stop it:
//   geometry (scale, local position, anchored position, size, rotation) — key &rect.transform();
//   CanvasGroup alpha — key &group;  Graphic colour and alpha — key &graphic;  Image fill — key &image.
// TimeMode::Real runs while the game is paused (popups in a paused level); Scaled follows the time scale.
//   UITweens::ScaleTo(popup, {1, 1, 1}, 0.5f, TimeMode::Real).SetEase(Ease::OutBack);
#include "engine/async/task.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace UITweens {

TweenHandle ScaleTo(RectTransform& rect, Vec3 scale, float duration, TimeMode mode = TimeMode::Scaled);
// The Transform's local position (canvas units from the parent's pivot).
TweenHandle MoveLocalTo(RectTransform& rect, Vec3 position, float duration, TimeMode mode = TimeMode::Scaled);
TweenHandle MoveAnchoredTo(RectTransform& rect, Vec2 position, float duration, TimeMode mode = TimeMode::Scaled);
TweenHandle SizeTo(RectTransform& rect, Vec2 sizeDelta, float duration, TimeMode mode = TimeMode::Scaled);
TweenHandle RotateTo(RectTransform& rect, float degrees, float duration, TimeMode mode = TimeMode::Scaled,
                     RotateMode rotate = RotateMode::Fast);
// A scale punch that swings back to the starting scale (a coin counter bumping).
TweenHandle PunchScale(RectTransform& rect, Vec3 punch, float duration, TimeMode mode = TimeMode::Scaled,
                       int vibrato = 10, float elasticity = 1);

TweenHandle FadeTo(CanvasGroup& group, float alpha, float duration, TimeMode mode = TimeMode::Scaled);
TweenHandle ColorTo(Graphic& graphic, Color color, float duration, TimeMode mode = TimeMode::Scaled);
TweenHandle FadeTo(Graphic& graphic, float alpha, float duration, TimeMode mode = TimeMode::Scaled);
TweenHandle FillTo(Image& image, float amount, float duration, TimeMode mode = TimeMode::Scaled);

}  // namespace UITweens
}  // namespace Engine
