/*
 * Registers enabled canvases as screen overlays, works out their scale and brings their layout up
 * to date before drawing. OnEnable adds the canvas to the registry and to Graphics, and OnDisable
 * undoes both. Each frame the overlay calls Draw, which runs the shared layout pass if needed and
 * then hands the tree to CanvasTree. Scale and coordinate conversion go through the root canvas,
 * so a nested canvas gives the same answers as its root. Changes to the set of canvases or their
 * order invalidate the layout record.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_record.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprites.h"

namespace Engine {

namespace {

// Enabled canvases in the order they were enabled (which is how the overlays break ties of equal order).
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> r;
    return r;
}

void Prune() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Canvas>& c) { return c.IsEmpty(); }), r.end());
}

}  // namespace

std::string Canvas::TypeName() const { return "Canvas"; }

// A layout record may point at it.
Canvas::~Canvas() { LayoutRecord::Invalidate(); }

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    UISprites::EnsureRegistered();
    EventSystem::Install();
}

void Canvas::OnEnable() {
    LayoutRecord::Invalidate();
    Prune();
    // Added at the back, so a canvas that is disabled and enabled again comes after the others of
    // equal order.
    Registry().push_back(SelfRef<Canvas>());
    Ref<Canvas> self = SelfRef<Canvas>();
    // The callback holds a Ref and looks the canvas up on each call, so it does not depend on a
    // raw pointer staying valid.
    _overlayId = Graphics::AddOverlay(_sortingOrder, [self](Renderer& r) {
        if (Canvas* c = self.Get()) c->Draw(r);
    });
}

void Canvas::OnDisable() {
    LayoutRecord::Invalidate();
    // Zero marks a canvas without an overlay, here and in SetSortingOrder.
    if (_overlayId) Graphics::RemoveOverlay(_overlayId);
    _overlayId = 0;
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Canvas>& c) { return c.IsEmpty() || c.Get() == this; }),
            r.end());
}

void Canvas::SetSortingOrder(int order) {
    if (order != _sortingOrder) LayoutRecord::Invalidate();
    // Stored even while the canvas is disabled; OnEnable passes it on when it adds the overlay.
    _sortingOrder = order;
    if (_overlayId) Graphics::SetOverlayOrder(_overlayId, order);
}

Canvas* Canvas::parentCanvas() const {
    // The search starts at the parent object so that it cannot answer with this canvas itself,
    // which would keep the loop in rootCanvas from ending.
    GameObject* p = gameObject().parent();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

float Canvas::ComputeScaleFactor(CanvasScaleMode mode, Vec2 reference, float match, float constant, Vec2 screen) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constant > 0 ? constant : 1.0f;
    // The ratios and logarithms below need positive sizes; a screen with no area gets scale 1,
    // which also keeps canvasSize from dividing by zero.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // A 1024x768 screen with a 1920x1080 reference gives 0.533 and 0.711. The smaller one fits the
    // full width and leaves a canvas 1440 units high.
    if (mode == CanvasScaleMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    // Blend in log space so that matching halfway between width and height treats shrinking and growing alike.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    float t = Mathf::Clamp01(match);
    // With twice the reference width, half its height and match 0.5, the logs 1 and -1 average to
    // 0 and the scale is 1; a plain average of 2 and 0.5 would give 1.25.
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return ComputeScaleFactor(root->scaleMode, root->referenceResolution, root->matchWidthOrHeight,
                              root->constantScaleFactor, renderingSize());
}

Vec2 Canvas::renderingSize() const {
    Size2i s = Graphics::ScreenSize();
    return {float(s.width), float(s.height)};
}

Vec2 Canvas::canvasSize() const { return renderingSize() / scaleFactor(); }

Affine2D Canvas::CanvasToScreenMatrix() const {
    const Canvas* root = rootCanvas();
    float s = scaleFactor();
    // The rect's lower left corner lands on the bottom left of the screen. At scale 1 on
    // 1920x1080, with the rect starting at (-960, -540), the point (0, 0) maps to pixel (960, 540)
    // and (-960, 540) to (0, 0).
    Rect r = root->rectTransform().rect();
    float h = renderingSize().y;
    // x grows to the right in both; canvas y grows up, pixel y grows down.
    return Affine2D{s, 0, 0, -s, -r.x * s, h + r.y * s};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const { return CanvasToScreenMatrix().Inverse().Apply(screen); }

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) const { return CanvasToScreenMatrix().Apply(canvasPoint); }

std::vector<Canvas*> Canvas::ActiveCanvases() {
    Prune();
    std::vector<Canvas*> out;
    for (auto& c : Registry()) {
        if (Canvas* p = c.Get(); p && p->isActiveAndEnabled()) out.push_back(p);
    }
    // The sort must be stable: the registry is in enabling order, and that order settles ties.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

bool Canvas::AnyActive() {
    for (auto& c : Registry()) {
        if (Canvas* p = c.Get(); p && p->isActiveAndEnabled()) return true;
    }
    return false;
}

void Canvas::ForceUpdateCanvases() {
    // Every shown canvas calls this from Draw, so the first call does the pass and later ones
    // return here as long as the record stands.
    if (LayoutRecord::Current()) return;
    LayoutRecord::Begin();
    const std::vector<Canvas*> canvases = ActiveCanvases();
    for (Canvas* c : canvases) {
        if (c->isRootCanvas()) c->rectTransform().ApplyLayoutTree();
    }
    // Nested canvases whose root is switched off still lay themselves out for their own queries.
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas() && !c->rootCanvas()->isActiveAndEnabled()) c->rectTransform().ApplyLayoutTree();
    }
    LayoutRecord::End();
}

void Canvas::Draw(Renderer& renderer) {
    // Tested before the layout, so a hidden canvas does not set off a pass.
    if (!CanvasTree::IsShown(*this)) return;
    // A shown canvas is in the tree of an active root canvas (or is one), so the shared pass places it.
    ForceUpdateCanvases();
    CanvasTree::Draw(*this, renderer);
}

TWINROLL_COMPONENT(Canvas, "Canvas") {
    // The numbers must match the values of CanvasScaleMode, and a new mode needs an entry here.
    // Below, sortingOrder goes through its setter and not a plain field, so that a value set on an
    // enabled canvas also moves its overlay.
    EnumNames<CanvasScaleMode>::Set({{"ScaleWithScreenSize", 0}, {"ConstantPixelSize", 1}, {"Expand", 2}});
    r.Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .template Setter<int>("sortingOrder", [](Canvas& c, const int& order) { c.SetSortingOrder(order); });
}

}  // namespace Engine
