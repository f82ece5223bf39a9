#pragma once
// Graphic: a UI element that draws something inside its rectangle (Image, Text, RawShape) and can be hit by
// pointers. `color` is the element's own colour; controls tint it further through CrossFadeColor (a button's
// pressed shade) and CrossFadeAlpha (a toggle's checkmark) without touching `color`, so game code and control
// transitions never fight over it. raycastTarget decides whether pointers can land on it — an invisible
// full-screen raycast target is how a popup backdrop blocks what is below.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {

class Renderer;

// Everything a graphic needs to draw itself. The renderer's transform maps local units (y up) to pixels.
struct UIDrawContext {
    Renderer& renderer;
    Affine2D toScreen;   // local -> output pixels
    Rect rect;           // the element's rectangle in local units
    float alpha = 1;     // CanvasGroup alpha above the element (already applied as a tint)
};

class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Fades the control tint (multiplied with `color`) to `tint` over `duration` seconds; real time when
    // ignoreTimeScale. A duration of 0 sets it at once.
    void CrossFadeColor(Color tint, float duration, bool ignoreTimeScale = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
    Color tint() const { return _tint; }
    float fadeAlpha() const { return _fadeAlpha; }
    // color × tint × fade alpha: what the element is drawn with (before CanvasGroup alpha).
    Color DrawColor() const;

    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }

    // Whether a point in local units lands on the graphic (the rectangle, unless a graphic knows better).
    virtual bool IsRaycastLocationValid(Vec2 local, const Rect& rect) const;
    // Draws the graphic; called by its canvas in tree order.
    virtual void Draw(UIDrawContext& context) = 0;

    void Awake() override;

    // For registrations of derived types.
    template <class T, class B>
    static void RegisterGraphicFields(B& r) {
        r.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
    }

private:
    Color _tint = Color::White();
    float _fadeAlpha = 1;
};

// Hooks that let other modules draw inside UI elements that are not Graphics (skeleton figures are drawn by
// the canvas itself): called for every active element of a canvas in tree order, after its graphics, with
// the renderer in the element's local space.
class UIElementDrawers {
public:
    using Drawer = std::function<void(GameObject& element, UIDrawContext& context)>;
    static int Add(Drawer drawer);
    static void Remove(int id);
    static bool Any();
    static void Run(GameObject& element, UIDrawContext& context);
};

}  // namespace Engine
