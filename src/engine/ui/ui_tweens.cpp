/*
 * Builds tweens that animate one property of a UI component. Each function passes a getter, a
 * setter and its end value or punch to Tween, and Bind then attaches the key, the owner's lifetime
 * and the clock. The lambdas hold raw pointers, so the component has to outlive their use; that is
 * why its lifetime goes along with the tween.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UITweens {

namespace {
// key identifies what is animated, and owner is the component whose lifetime the tween is tied to.
// They can differ: rectangle tweens use the Transform as key but the RectTransform as owner.
TweenHandle Bind(TweenHandle h, const void* key, const Component& owner, TimeMode mode) {
    h.SetTarget(key, owner.Lifetime()).SetUpdate(mode == TimeMode::Real);
    return h;
}
}  // namespace

TweenHandle ScaleTo(RectTransform& rect, Vec3 scale, float duration, TimeMode mode) {
    Transform* t = &rect.transform();
    return Bind(Tween::To([t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, scale, duration), t,
                rect, mode);
}

TweenHandle MoveLocalTo(RectTransform& rect, Vec3 position, float duration, TimeMode mode) {
    Transform* t = &rect.transform();
    return Bind(Tween::To([t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, position,
                          duration),
                t, rect, mode);
}

// Writes the anchoredPosition field, whereas MoveLocalTo sets the transform's local position. The
// key is still the Transform, so every rectangle tween here shares one key per element.
TweenHandle MoveAnchoredTo(RectTransform& rect, Vec2 position, float duration, TimeMode mode) {
    RectTransform* r = &rect;
    return Bind(Tween::To([r] { return r->anchoredPosition; }, [r](Vec2 p) { r->anchoredPosition = p; }, position,
                          duration),
                &rect.transform(), rect, mode);
}

TweenHandle SizeTo(RectTransform& rect, Vec2 sizeDelta, float duration, TimeMode mode) {
    RectTransform* r = &rect;
    return Bind(Tween::To([r] { return r->sizeDelta; }, [r](Vec2 s) { r->sizeDelta = s; }, sizeDelta, duration),
                &rect.transform(), rect, mode);
}

TweenHandle RotateTo(RectTransform& rect, float degrees, float duration, TimeMode mode, RotateMode rotate) {
    Transform* t = &rect.transform();
    return Bind(Tween::Rotate([t] { return t->localRotation(); }, [t](float d) { t->SetLocalRotation(d); }, degrees,
                              duration, rotate),
                t, rect, mode);
}

// Takes no end scale: punch, vibrato and elasticity go to Tween::Punch, which works through the
// same scale accessors as ScaleTo.
TweenHandle PunchScale(RectTransform& rect, Vec3 punch, float duration, TimeMode mode, int vibrato, float elasticity) {
    Transform* t = &rect.transform();
    return Bind(Tween::Punch([t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, punch, duration,
                             vibrato, elasticity),
                t, rect, mode);
}

// Keyed by the group itself, not by its Transform, so it does not share a key with the movement or
// scale tweens of the same element.
TweenHandle FadeTo(CanvasGroup& group, float alpha, float duration, TimeMode mode) {
    CanvasGroup* g = &group;
    return Bind(Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration), g, group, mode);
}

TweenHandle ColorTo(Graphic& graphic, Color color, float duration, TimeMode mode) {
    Graphic* g = &graphic;
    return Bind(Tween::To([g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration), g, graphic,
                mode);
}

// Touches only the alpha and leaves the other channels alone. ColorTo writes the whole colour,
// alpha included, so running both on one graphic makes them compete for it.
TweenHandle FadeTo(Graphic& graphic, float alpha, float duration, TimeMode mode) {
    Graphic* g = &graphic;
    return Bind(Tween::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration), g, graphic,
                mode);
}

// The amount is passed on as given, with no clamping here.
TweenHandle FillTo(Image& image, float amount, float duration, TimeMode mode) {
    Image* i = &image;
    return Bind(Tween::To([i] { return i->fillAmount; }, [i](float a) { i->fillAmount = a; }, amount, duration), i,
                image, mode);
}

}  // namespace Engine::UITweens
