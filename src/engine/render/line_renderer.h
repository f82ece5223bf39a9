#pragma once
// LineRenderer: a thick polyline through points in world space (or the object's space), with round or flat
// ends, a colour running from start to end, an optional soft glow beneath, and an optional sprite texture
// repeated along it that scrolls over time — laser beams, ropes, chains.
#include <string>
#include <vector>

#include "engine/render/drawable.h"

namespace Engine {

class LineRenderer : public Drawable {
public:
    std::vector<Vec2> points;
    bool useWorldSpace = true;
    float width = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool roundCaps = true;
    bool loop = false;

    std::string texture;          // sprite name; empty draws a solid line
    float textureLength = 1.0f;   // world units per repeat of the texture
    float scrollSpeed = 0;        // repeats per second, moving from the first point towards the last

    float glowWidth = 0;          // total width of the glow; 0: none
    Color glowColor{1, 1, 1, 0.35f};

    void SetColor(Color c) { startColor = endColor = c; }
    void SetPositions(std::vector<Vec2> positions) { points = std::move(positions); }
    void SetPosition(int index, Vec2 p);
    int positionCount() const { return int(points.size()); }
    // Texture offset in repeats, in [0, 1).
    float scrollOffset() const { return _scroll; }

    void Update() override;
    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;

private:
    float _scroll = 0;
};

}  // namespace Engine
