/*
 * Combines an element's own colour with the tint and fade that controls animate, and keeps a
 * program-wide list of extra drawers that can be run on an element.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <map>

#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void Graphic::Awake() { UIBehaviour::Awake(); }

Color Graphic::DrawColor() const {
    Color c = color * _tint;
    c.a *= _fadeAlpha;
    return c;
}

bool Graphic::IsRaycastLocationValid(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

void Graphic::CrossFadeColor(Color tint, float duration, bool ignoreTimeScale) {
    // Stops a fade still running on this value, or two tweens would write it at once. The field's
    // address is the key, so colour and alpha fades run independently.
    Tweens::Kill(&_tint);
    // An inactive graphic jumps straight to the final value.
    if (duration <= 0 || !isActiveAndEnabled()) {
        _tint = tint;
        return;
    }
    Tween::To([this] { return _tint; }, [this](Color c) { _tint = c; }, tint, duration)
        .SetEase(Ease::Linear)
        .SetUpdate(ignoreTimeScale)
        .SetTarget(&_tint, Lifetime());
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Tweens::Kill(&_fadeAlpha);
    if (duration <= 0 || !isActiveAndEnabled()) {
        _fadeAlpha = alpha;
        return;
    }
    Tween::To([this] { return _fadeAlpha; }, [this](float a) { _fadeAlpha = a; }, alpha, duration)
        .SetEase(Ease::Linear)
        .SetUpdate(ignoreTimeScale)
        .SetTarget(&_fadeAlpha, Lifetime());
}

// ---- Element drawers ----

namespace {
struct DrawerList {
    std::map<int, UIElementDrawers::Drawer> drawers;
    int next = 1;
};
DrawerList& Drawers() {
    static DrawerList d;
    return d;
}
}  // namespace

int UIElementDrawers::Add(Drawer drawer) {
    // Ids start at 1 and are not reused; the map sorts by id, so drawers run in the order they
    // were added.
    int id = Drawers().next++;
    Drawers().drawers[id] = std::move(drawer);
    return id;
}

void UIElementDrawers::Remove(int id) { Drawers().drawers.erase(id); }

bool UIElementDrawers::Any() { return !Drawers().drawers.empty(); }

void UIElementDrawers::Run(GameObject& element, UIDrawContext& context) {
    // Iterating over a copy lets a drawer add or remove drawers; the change shows from the next
    // Run.
    auto copy = Drawers().drawers;
    for (auto& [id, d] : copy) d(element, context);
}

}  // namespace Engine
