/*
 * Walks one canvas's object tree, either to draw it or to collect what lies under a screen point.
 * Start gathers what the canvas inherits from the objects above it. DrawNode and RaycastNode then
 * recurse from the canvas object, and each calls Enter to turn the parent's Branch into the
 * element's own. Branch is passed down by const reference and copied at every level, so a change
 * made for one child's subtree cannot leak to its siblings. Both walks must keep the same visiting
 * order, because hit depth stands for drawing order.
 */
#include "engine/ui/canvas_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace Engine::CanvasTree {

namespace {

// What the branch above an element does to it.
struct Branch {
    Affine2D toScreen;       // element local -> pixels
    Rect rect{};             // the element's rectangle
    bool hasRect = false;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    // Meaningful only while clipped is true; a zero-sized clip with clipped set means that nothing
    // shows through.
    Rect clip{};             // pixels
};

// Rectangles that do not meet give zero width or height instead of a negative one: spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and width max(0, -10) = 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Maps all four corners because the matrix may rotate; a turned rectangle yields the larger
// upright box around it.
Rect PixelBounds(const Affine2D& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x + r.width, r.y + r.height}),
                 m.Apply({r.x, r.y + r.height})};
    return Rect::Enclosing({c[0], c[1], c[2], c[3]});
}

// The first enabled group counts; disabled ones are passed over, so a null result leaves the
// inherited alpha and blocking unchanged.
CanvasGroup* EnabledGroup(const GameObject& o) {
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (g->enabled()) return g;
    }
    return nullptr;
}

bool HasEnabledMask(const GameObject& o) {
    for (auto* m : o.GetComponents<RectMask>()) {
        if (m->enabled()) return true;
    }
    return false;
}

// The state on entering the canvas object itself: its place on screen and the groups and masks above it.
Branch Start(Canvas& canvas) {
    Branch b;
    RectTransform& rt = canvas.rectTransform();
    b.toScreen = rt.LocalToScreenMatrix();
    b.rect = rt.rect();
    b.hasRect = true;
    // Starts at the parent, since Enter applies the canvas object's own group and the walk adds
    // its own mask; counting them here would apply them twice.
    if (GameObject* p = canvas.gameObject().parent()) {
        b.alpha = CanvasGroup::AlphaAt(*p);
        b.blocksRaycasts = CanvasGroup::BlocksRaycastsAt(*p);
        for (GameObject* o = p; o; o = o->parent()) {
            if (!HasEnabledMask(*o)) continue;
            auto* mrt = o->GetComponent<RectTransform>();
            if (!mrt) continue;
            Rect px = mrt->ScreenRect();
            // The first mask found sets the clip and each further ancestor narrows it, so the
            // order of the climb does not matter.
            b.clip = b.clipped ? Intersect(b.clip, px) : px;
            b.clipped = true;
        }
    }
    return b;
}

// Enters one element: its matrix, rectangle and group. False when it is not part of this canvas's drawing.
bool Enter(GameObject& o, const Branch& parent, bool isCanvasObject, Branch& b) {
    if (!o.activeInHierarchy()) return false;
    if (!isCanvasObject && o.GetComponent<Canvas>()) return false;  // a nested canvas draws as its own layer
    b = parent;
    if (!isCanvasObject) {
        // The canvas object skips this step because Start has already put its full matrix and
        // rectangle in the branch.
        b.toScreen = parent.toScreen * o.transform().LocalMatrix();
        RectTransform* rt = o.GetComponent<RectTransform>();
        b.hasRect = rt != nullptr;
        b.rect = rt ? rt->RectIn(parent.hasRect ? parent.rect : Rect{}) : Rect{};
    }
    if (CanvasGroup* g = EnabledGroup(o)) {
        // Groups multiply on the way down: 0.5 inside 0.5 gives 0.25. With ignoreParentGroups the
        // inner group keeps its own 0.5.
        b.alpha = g->ignoreParentGroups ? g->alpha : b.alpha * g->alpha;
        b.blocksRaycasts = g->ignoreParentGroups ? g->blocksRaycasts : (b.blocksRaycasts && g->blocksRaycasts);
    }
    return true;
}

void DrawNode(GameObject& o, const Branch& parent, bool isCanvasObject, Renderer& r) {
    Branch b;
    if (!Enter(o, parent, isCanvasObject, b)) return;
    if (b.alpha <= 0.002f) return;  // faded out: nothing below shows
    r.PushAbsoluteTransform(b.toScreen, true);
    r.PushTint(Color(1, 1, 1, b.alpha));
    UIDrawContext ctx{r, b.toScreen, b.rect, b.alpha};
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && !g->IsDestroyed() && g->isActiveAndEnabled()) g->Draw(ctx);
    }
    // Ball figures on menu screens draw in their element's rectangle, after its graphics.
    for (auto* figure : o.GetComponents<SkeletonGraphic>()) {
        if (figure->isActiveAndEnabled() && b.hasRect) figure->Draw(r, b.rect, true);
    }
    if (UIElementDrawers::Any()) UIElementDrawers::Run(o, ctx);
    // The tint covers this element alone; each child pushes its own from the accumulated b.alpha.
    r.PopTint();
    bool masked = HasEnabledMask(o) && b.hasRect;
    if (masked) {
        // Must come before PopTransform, as b.rect is in element coordinates. The clip stays on
        // the stack until the children are drawn, and the element's own graphics, drawn earlier,
        // are not cut by it.
        r.PushClip(b.rect);
        Rect px = PixelBounds(b.toScreen, b.rect);
        b.clip = b.clipped ? Intersect(b.clip, px) : px;
        b.clipped = true;
    }
    r.PopTransform();
    for (size_t i = 0; i < o.childCount(); ++i) DrawNode(*o.GetChild(i), b, false, r);
    if (masked) r.PopClip();
}

void RaycastNode(GameObject& o, const Branch& parent, bool isCanvasObject, Vec2 screen, Canvas& canvas, int rank,
                 int& depth, std::vector<RaycastResult>& out) {
    Branch b;
    if (!Enter(o, parent, isCanvasObject, b)) return;
    const Affine2D& m = b.toScreen;
    float det = m.a * m.d - m.b * m.c;
    // An element scaled to zero has no inverse matrix; it takes no hits, but its graphics are
    // still counted and its children still visited.
    bool invertible = std::fabs(det) > 1e-12f;
    Vec2 local = invertible ? m.Inverse().Apply(screen) : Vec2{};
    bool insideClip = !b.clipped || b.clip.Contains(screen);
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || g->IsDestroyed() || !g->isActiveAndEnabled()) continue;
        // Counted before the hit tests, so a graphic's depth depends on its place in the tree and
        // not on where the pointer is.
        int myDepth = depth++;
        if (!g->raycastTarget || !b.blocksRaycasts || !invertible || !insideClip) continue;
        if (!g->IsRaycastLocationValid(local, b.rect)) continue;
        RaycastResult hit;
        hit.gameObject = o.SelfRef();
        hit.graphic = g->SelfRef<Graphic>();
        hit.canvas = canvas.SelfRef<Canvas>();
        hit.sortingOrder = canvas.sortingOrder();
        hit.depth = myDepth;
        hit.canvasRank = rank;
        hit.screenPosition = screen;
        out.push_back(hit);
    }
    // Narrowed after the element's own graphics are tested, matching DrawNode: a mask limits its
    // children, not itself.
    if (HasEnabledMask(o) && b.hasRect) {
        Rect px = PixelBounds(m, b.rect);
        b.clip = b.clipped ? Intersect(b.clip, px) : px;
        b.clipped = true;
    }
    for (size_t i = 0; i < o.childCount(); ++i) RaycastNode(*o.GetChild(i), b, false, screen, canvas, rank, depth, out);
}

}  // namespace

bool IsShown(const Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return false;
    // Enter leaves nested canvases to their own pass, so a disabled outer canvas would not hide
    // this one unless the chain were climbed here.
    for (Canvas* p = canvas.parentCanvas(); p; p = p->parentCanvas()) {
        if (!p->enabled()) return false;
    }
    return true;
}

void Draw(Canvas& canvas, Renderer& renderer) {
    if (!renderer.Draws()) return;
    Branch start = Start(canvas);
    bool clipped = start.clipped;
    if (clipped) {
        // The inherited clip is in pixels, so it is pushed under a default transform rather than
        // an element's. That transform is popped at once, while the clip lasts for the whole walk.
        renderer.PushAbsoluteTransform({}, false);
        renderer.PushClip(start.clip);
        renderer.PopTransform();
    }
    DrawNode(canvas.gameObject(), start, true, renderer);
    if (clipped) renderer.PopClip();
}

void Raycast(Canvas& canvas, Vec2 screen, int rank, std::vector<RaycastResult>& out) {
    Branch start = Start(canvas);
    // Depth starts again at 0 for each canvas, so hits from different canvases must be compared by
    // rank first.
    int depth = 0;
    RaycastNode(canvas.gameObject(), start, true, screen, canvas, rank, depth, out);
}

}  // namespace Engine::CanvasTree
