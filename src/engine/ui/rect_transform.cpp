/*
 * Computes element rectangles from anchors, pivot and size, and keeps each Transform's position in
 * step with anchoredPosition. Sizes are worked out on request by climbing to the root canvas,
 * while positions are written by SyncPosition, either for one ancestor chain (ApplyLayout) or for
 * a whole subtree (ApplyLayoutTree). World and screen queries apply the chain's layout first,
 * because they read Transform matrices. Elements placed on the way are noted in LayoutRecord,
 * which uses them to decide whether a later pass can be skipped.
 */
#include "engine/ui/rect_transform.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_record.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/raw_shape.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace Engine {

// Scene files create UI components by name. Every UI element has a RectTransform, so naming the other UI
// types here links their object files (and with them their content registrations) into any program with UI.
extern const std::type_info* const UI_COMPONENT_TYPES[];
// The extern declaration above matters: a const array at namespace scope would otherwise have
// internal linkage.
const std::type_info* const UI_COMPONENT_TYPES[] = {
    &typeid(Canvas), &typeid(CanvasGroup), &typeid(Image),      &typeid(Text),
    &typeid(RawShape), &typeid(RectMask), &typeid(Button),     &typeid(Toggle),
    &typeid(ToggleGroup), &typeid(Slider), &typeid(OnScreenStick), &typeid(ScrollRect)};

namespace {

// Null for a nested canvas too, so that one is laid out like an ordinary element.
Canvas* RootCanvasOn(const GameObject& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// Hands each rectangle down to the children, which saves them climbing to the root again. A root
// canvas takes its size from the canvas and its Transform is not moved. Below an object without a
// RectTransform, children start from an empty rectangle.
void SyncTree(GameObject& o, const Rect* parentRect) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    Rect mine{};
    if (rt) {
        LayoutRecord::Note(*rt);
        if (Canvas* root = RootCanvasOn(o)) {
            LayoutRecord::Note(*root);
            mine = rt->rect();
        } else {
            Rect pr = parentRect ? *parentRect : Rect{};
            rt->SyncPosition(pr);
            mine = rt->RectIn(pr);
        }
    }
    // Hidden subtrees (closed popups) are laid out when they show: the next pass, or ApplyLayout on demand.
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = *o.GetChild(i);
        if (child.activeSelf()) SyncTree(child, rt ? &mine : nullptr);
    }
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    return Of(*o);
}

std::string RectTransform::TypeName() const { return "RectTransform"; }

// A layout record may point at it.
RectTransform::~RectTransform() { LayoutRecord::Invalidate(); }

// Looks at the direct parent only, so a plain object in between cuts the element off from
// rectangles further up.
RectTransform* RectTransform::parentRectTransform() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// The result is relative to the pivot, which sits at (0, 0). With anchors 0 to 1, a parent 800
// wide, sizeDelta.x -40 and pivot 0.5, the width is 760 and x is -380.
Rect RectTransform::RectIn(const Rect& parent) const {
    float w = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// Recurses through ParentRect up to the root canvas, whose own anchors and sizeDelta are ignored
// in favour of the canvas size.
Rect RectTransform::rect() const {
    if (Canvas* c = RootCanvasOn(gameObject())) {
        Vec2 s = c->canvasSize();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    return RectIn(ParentRect());
}

// The point anchoredPosition is measured from. For a parent at x -400 and 800 wide with anchors
// 0.25 to 0.75, the anchors lie at -200 and 200; pivot 0.5 gives 0, pivot 0 gives -200.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

// Works both ways by comparing with what the last call wrote. If only the Transform moved, say to
// x 130 with the reference at 100, anchoredPosition becomes 30; if anchoredPosition changed, it
// wins even when the Transform moved as well.
void RectTransform::SyncPosition(const Rect& parentRect) {
    Transform& t = transform();
    Vec3 local = t.localPosition();
    Vec2 ref = AnchorReference(parentRect);
    if (_synced) {
        // Code that moved the Transform (and left anchoredPosition alone) decides the new position.
        if (anchoredPosition == _writtenAnchored && !(local == _writtenLocal)) anchoredPosition = local.xy() - ref;
    } else if (anchoredPosition == Vec2{} && (local.x != 0 || local.y != 0)) {
        // Placed through its Transform before its first layout.
        anchoredPosition = local.xy() - ref;
    }
    Vec3 target{ref + anchoredPosition, local.z};
    if (!(target == local)) t.SetLocalPosition(target);
    // Remembered even when nothing was written, since the next call detects outside moves against
    // these values.
    _writtenLocal = target;
    _writtenAnchored = anchoredPosition;
    _synced = true;
}

// Collects the chain from this element outwards, ending at the root canvas or before the first
// object without a RectTransform, then places it from the outermost down. Siblings and children
// are left alone.
void RectTransform::ApplyLayout() {
    std::vector<RectTransform*> chain;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) break;
        chain.push_back(rt);
        if (RootCanvasOn(*o)) break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        RectTransform* rt = *it;
        LayoutRecord::Note(*rt);
        if (Canvas* root = RootCanvasOn(rt->gameObject())) {
            LayoutRecord::Note(*root);
            continue;
        }
        rt->SyncPosition(rt->ParentRect());
    }
}

void RectTransform::ApplyLayoutTree() {
    ApplyLayout();
    RectTransform* p = parentRectTransform();
    Rect pr = p ? p->rect() : Rect{};
    // Only the children's active flags are tested in SyncTree, so this lays out the element even
    // when it is itself hidden.
    SyncTree(gameObject(), RootCanvasOn(gameObject()) ? nullptr : &pr);
}

// ---- Editing ----

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

// Right and top are negated because offsetMax counts from the upper right anchor, positive
// outwards. In a parent 800 wide, left 10 and right 30 give sizeDelta.x -40, a width of 760.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

// RectIn solved for sizeDelta: size 300 with anchors 0 to 0.5 in a parent 400 wide gives 100. The
// position is untouched, so the element grows around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect parent = ParentRect();
    if (axis == RectAxis::Horizontal) {
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
    }
}

// Both anchors of the axis collapse onto the edge; the other axis keeps its values. Right edge,
// inset 10, size 100, pivot 0.25 gives position -85, and the 75 units right of the pivot end at
// -10.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    bool end = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = end ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
        anchoredPosition.x = end ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = anchor;
        sizeDelta.y = size;
        anchoredPosition.y = end ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower left corner while offsetMax stays put. A change of 10 with pivot 0.5 takes 10
// off sizeDelta and adds 5 to the position, so the far edge shifts by 5 - 5 = 0.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += Vec2{change.x * (1 - pivot.x), change.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += Vec2{change.x * pivot.x, change.y * pivot.y};
}

// ---- Placement ----

void RectTransform::GetLocalCorners(Vec2 corners[4]) const {
    Rect r = rect();
    // Clockwise from the bottom left, with y up.
    corners[0] = {r.x, r.y};
    corners[1] = {r.x, r.y + r.height};
    corners[2] = {r.x + r.width, r.y + r.height};
    corners[3] = {r.x + r.width, r.y};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) {
    ApplyLayout();
    Vec2 local[4];
    GetLocalCorners(local);
    Affine2D m = transform().WorldMatrix();
    float z = transform().position().z;
    for (int i = 0; i < 4; ++i) corners[i] = Vec3(m.Apply(local[i]), z);
}

Affine2D RectTransform::LocalToScreenMatrix() {
    ApplyLayout();
    Canvas* root = rootCanvas();
    if (!root) return transform().WorldMatrix();
    if (&root->gameObject() == &gameObject()) return root->CanvasToScreenMatrix();
    // Read right to left: element to world, world to the root canvas's local units, then canvas to
    // screen. Without a root canvas, the world matrix alone is returned above.
    return root->CanvasToScreenMatrix() * root->transform().WorldMatrix().Inverse() * transform().WorldMatrix();
}

void RectTransform::GetScreenCorners(Vec2 corners[4]) {
    Affine2D m = LocalToScreenMatrix();
    Vec2 local[4];
    GetLocalCorners(local);
    for (int i = 0; i < 4; ++i) corners[i] = m.Apply(local[i]);
}

Rect RectTransform::ScreenRect() {
    Vec2 c[4];
    GetScreenCorners(c);
    // The enclosing box of all four corners, since a rotated element's sides are not parallel to
    // the screen.
    return Rect::Enclosing({c[0], c[1], c[2], c[3]});
}

Vec2 RectTransform::ScreenCenter() {
    Rect r = rect();
    return LocalToScreenMatrix().Apply(r.Center());
}

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) { return LocalToScreenMatrix().Apply(local); }

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) {
    if (!rootCanvas()) return false;
    Affine2D m = LocalToScreenMatrix();
    float det = m.a * m.d - m.b * m.c;
    // A matrix collapsed by zero scale has no inverse; on failure `local` is left unwritten, so
    // callers must check the result first.
    if (std::fabs(det) < 1e-9f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

TWINROLL_COMPONENT(RectTransform, "RectTransform") {
    r.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        // Shorthand: one anchor point for both corners.
        .template Setter<Vec2>("anchor", [](RectTransform& t, const Vec2& a) { t.SetAnchors(a, a); });
    // Shorthand: fill the parent with margins [left, bottom, right, top].
    r.type().fields["stretch"] = [](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
        std::vector<float> m;
        FieldCodec<std::vector<float>>::Read(v, m, ctx);
        if (m.size() != 4 && !m.empty()) ctx.Fail("expected [] or [left, bottom, right, top], got " + v.dump());
        // An empty list means no margins, filling the parent edge to edge.
        if (m.empty()) m = {0, 0, 0, 0};
        static_cast<RectTransform&>(c).Stretch(m[0], m[1], m[2], m[3]);
    };
}

}  // namespace Engine
