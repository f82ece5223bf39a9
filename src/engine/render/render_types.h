#pragma once
// Plain value types of the drawing layer: pixel sizes, the vertex the backends rasterise, paints (solid
// colours and gradients), text styles and per-frame drawing statistics.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

struct Size2i {
    int width = 0, height = 0;
    constexpr bool operator==(const Size2i&) const = default;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

// One triangle corner as the backends take it: position in output pixels, colour with premultiplied alpha,
// texture coordinate in 0..1. The layout matches SDL_Vertex so the GPU backend hands batches over unchanged.
struct RenderVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct GradientStop {
    float offset = 0;  // 0..1 along the gradient
    Color color;
};

// How a filled shape is coloured: one colour, or a linear or radial gradient in the shape's own (local)
// coordinates. Gradients are evaluated at the tessellation's vertices; radial fills are subdivided into rings
// so that off-centre highlights stay round.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color color = Color::White();
    Vec2 start{}, end{0, 1};  // linear: offset 0 at start, 1 at end
    Vec2 center{};            // radial: offset 0 at center, 1 at radius
    float radius = 1;
    std::vector<GradientStop> stops;

    Paint() = default;
    Paint(Color c) : color(c) {}  // NOLINT: a colour is the common paint

    static Paint Solid(Color c) { return Paint(c); }
    static Paint Linear(Vec2 from, Vec2 to, Color a, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }
    static Paint Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    static Paint Radial(Vec2 center, float radius, Color inner, Color outer) {
        return Radial(center, radius, {{0, inner}, {1, outer}});
    }
    static Paint Radial(Vec2 center, float radius, std::vector<GradientStop> stops);

    bool IsSolid() const { return kind == Kind::Solid || stops.size() < 2; }
    // The colour at a point in local coordinates.
    Color At(Vec2 p) const;
    // The paint with every colour multiplied by tint.
    Paint Tinted(Color tint) const;
};

enum class LineCap { Butt, Round, Square };

enum class TextAlign { Left, Center, Right };
// Which part of the text block sits on the anchor point, vertically.
enum class TextAnchor { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;       // em size, in the units of the space the text is drawn in
    bool bold = false;
    Color color = Color::White();
    float outline = 0;     // outline thickness, same units as size
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{};   // drop shadow offset (x right, y towards the next line); zero: no shadow
    Color shadowColor{0, 0, 0, 0.35f};
    TextAlign align = TextAlign::Left;
    TextAnchor anchor = TextAnchor::Top;
    float lineSpacing = 1.0f;
    float wrapWidth = 0;   // 0: lines break only at '\n'
};

struct RenderStats {
    int drawCalls = 0;       // batches handed to the backend
    int triangles = 0;
    int vertices = 0;
    int textureUploads = 0;  // textures copied to the GPU this frame
    int drawables = 0;       // world drawables drawn
    int culled = 0;          // world drawables skipped outside the view
    // Pixels the software rasteriser wrote for the frame's triangles (each triangle's covered pixels, so
    // overdraw counts; the clear and the kept pixels copied from an earlier frame do not). 0 on the GPU.
    int64_t pixels = 0;
    int64_t keptPixels = 0;  // pixels the software renderer copied from an earlier frame instead of drawing
};

}  // namespace Engine
