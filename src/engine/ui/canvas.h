#pragma once
// Canvas: the root of a screen-space UI tree, drawn over the world in sorting order (higher on top). A root
// canvas lays its tree out in reference units — the designed resolution, 1920×1080 by default — scaled to
// the window or phone: matchWidthOrHeight 0 keeps the reference width on screen, 1 keeps the height (the
// default: on wider-than-16:9 landscape phones everything stays the designed height and the extra width
// goes to the sides, where corner-anchored controls follow the screen edges), values between blend the two.
//
// A canvas inside another canvas's tree (a popup carrying its own canvas) is laid out as an ordinary element
// of the outer tree and uses the outer canvas's scale, but draws as its own layer at its own sorting order.
// Equal orders draw in the order the canvases were enabled. Disabling a Canvas component hides its tree and
// stops it taking input.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace Engine {

class Renderer;
class RectTransform;

// Expand: the whole reference stays on screen — the height on screens wider than it, the width on narrower
// ones (4:3, square) — so a layout made for 16:9 never runs into itself; the spare room goes to the edges.
enum class CanvasScaleMode { ScaleWithScreenSize = 0, ConstantPixelSize = 1, Expand = 2 };

class Canvas : public Component {
public:
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1920, 1080};

    // Scaling (used by root canvases only).
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 1.0f;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize: pixels per canvas unit

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    bool isRootCanvas() const;
    // The canvas that sets this one's scale (itself for a root canvas).
    Canvas* rootCanvas() const;
    // The canvas this one is nested in, or nullptr.
    Canvas* parentCanvas() const;
    RectTransform& rectTransform() const;

    // Output pixels per canvas unit.
    float scaleFactor() const;
    // Size of the root canvas in canvas units (the screen divided by the scale factor).
    Vec2 canvasSize() const;
    // Size of the screen area it draws to, in pixels.
    Vec2 renderingSize() const;
    // Root-canvas local units (relative to the root canvas object, y up) -> output pixels (y down).
    Affine2D CanvasToScreenMatrix() const;
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const;

    // Enabled canvases in drawing order (bottom first).
    static std::vector<Canvas*> ActiveCanvases();
    // Whether ActiveCanvases() would be non-empty, without building it.
    static bool AnyActive();
    // Brings the layout of every active canvas up to date now: a pass, unless nothing it reads has changed
    // since the last one.
    static void ForceUpdateCanvases();
    // Scale factor a root canvas with these settings has on a screen of this size.
    static float ComputeScaleFactor(CanvasScaleMode mode, Vec2 reference, float match, float constant, Vec2 screen);

    // Draws this canvas's tree (what its overlay does each frame).
    void Draw(Renderer& renderer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
    std::string TypeName() const override;

private:
    int _sortingOrder = 0;
    int _overlayId = 0;
};

}  // namespace Engine
