#pragma once
// Internal: the walk over a canvas's tree shared by drawing and pointer hits. Both visit the same elements
// in the same order (parent before children, siblings in order, nested canvases left to their own layer),
// so what is drawn on top is what pointers find first. Skeleton figures (SkeletonGraphic) on an element draw in
// its rectangle after its graphics.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace Engine {

class Canvas;
class Renderer;

namespace CanvasTree {

// A canvas draws when it is active and enabled and no canvas it is nested in is disabled.
bool IsShown(const Canvas& canvas);
void Draw(Canvas& canvas, Renderer& renderer);
// Appends the raycast targets of the canvas under the point, in drawing order (top-most last).
void Raycast(Canvas& canvas, Vec2 screenPoint, int canvasRank, std::vector<RaycastResult>& out);

}  // namespace CanvasTree
}  // namespace Engine
