#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle. Anchors are
// fractions of the parent's rectangle (min = max pins the element to one point; apart, the element stretches
// with the parent), the pivot is a fraction of the element's own rectangle and is where its Transform sits,
// anchoredPosition is the pivot's offset from the anchor point and sizeDelta is the size beyond the anchored
// span. Units are canvas units (the reference resolution, y up); local scale and rotation are the object's
// Transform's.
//
// The Transform's local position follows the layout: each layout pass writes it from anchoredPosition and
// the parent's rectangle, so a corner-anchored button stays in its corner on any screen. Code that moves the
// Transform itself (a slide tween, a flying coin) is picked up at the next pass and becomes the new
// anchoredPosition. Passes run before input is routed and before a canvas draws, and are skipped while
// nothing they read has changed (see LayoutRecord); call ApplyLayout() to read world positions right after
// changing fields.
//
// Every object of a UI tree should carry one (graphics and controls add it themselves); an object without one
// counts as an empty rectangle at its origin.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace Engine {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& object);
    // A new UI object under parent with a RectTransform.
    static RectTransform& Create(const std::string& name, GameObject* parent);

    // The rectangle in local units, relative to the pivot (x, y is the lower-left corner).
    Rect rect() const;
    Vec2 size() const { Rect r = rect(); return {r.width, r.height}; }
    // The parent's RectTransform, or nullptr.
    RectTransform* parentRectTransform() const;
    // The canvas whose tree this element is in: the nearest one (which draws it) and the root (which sets the
    // scale).
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // ---- Editing ----
    // Pins the element to one anchor point, or stretches it between two.
    void SetAnchors(Vec2 min, Vec2 max);
    // Fills the parent (anchors 0..1), inset by the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Makes the rectangle `size` long along the axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Pins one edge to the parent's edge at `inset` and sets the size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    // Lower-left and upper-right corners relative to their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    // ---- Placement ----
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vec2 corners[4]) const;
    // Through the Transform hierarchy (canvas units when the canvas sits at the origin).
    void GetWorldCorners(Vec3 corners[4]);
    // In output pixels (origin top left, y down).
    void GetScreenCorners(Vec2 corners[4]);
    // Bounding box of the screen corners.
    Rect ScreenRect();
    Vec2 ScreenCenter();
    // Local units -> output pixels.
    Affine2D LocalToScreenMatrix();
    Vec2 LocalToScreenPoint(Vec2 local);
    // Output pixels -> local units; false when the element is collapsed (zero scale) or not on a canvas.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local);
    bool ContainsScreenPoint(Vec2 screen);

    // Runs the layout pass for this element and its ancestors now, so Transform positions are current.
    void ApplyLayout();
    // Lays out this element's whole subtree (elements below a hidden object too).
    void ApplyLayoutTree();

    // ---- Used by the layout pass ----
    // The anchor reference point in the parent's local units: where anchoredPosition is measured from.
    Vec2 AnchorReference(const Rect& parentRect) const;
    // The rectangle for a given parent rectangle.
    Rect RectIn(const Rect& parentRect) const;
    // Rectangle of the parent as this element sees it.
    Rect ParentRect() const;
    // Writes the Transform's local position from the layout (or adopts a position set by code).
    void SyncPosition(const Rect& parentRect);

    // Everything a layout pass reads from or writes to this element: when none of it changed since the last
    // pass, and nothing else in the tree did, the pass would leave the element as it is.
    struct LayoutState {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec3 localPosition;
        bool synced;
        Vec3 writtenLocal;
        Vec2 writtenAnchored;
        bool operator==(const LayoutState&) const = default;
    };
    LayoutState layoutState() const {
        return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, transform().localPosition(),
                _synced,   _writtenLocal, _writtenAnchored};
    }

    ~RectTransform() override;
    std::string TypeName() const override;

private:
    bool _synced = false;
    Vec3 _writtenLocal{};
    Vec2 _writtenAnchored{};
};

}  // namespace Engine
