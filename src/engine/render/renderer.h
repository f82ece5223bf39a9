#pragma once
// Renderer: what every drawing in the game goes through — world drawables, UI canvases, procedural sprites.
// The primitives are anti-aliased by feathering: each shape gets a one-pixel ring of triangles whose alpha
// falls to zero, so edges are smooth on every backend without multisampling. Coordinates are local: the
// current transform (a stack) maps them to output pixels (origin top left, y down). World drawing marks its
// space as y-up, so images and text keep the right way up under the camera's flip while objects that are
// mirrored on purpose (negative scale) still mirror.
//
// Backends: SdlRenderer (a window's GPU renderer), SoftwareRenderer (our own rasteriser into memory:
// offscreen frames, screenshots, sprite generation, the window's fallback) and NullRenderer (headless runs
// that draw nothing: every call returns at once).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace Engine {

// Margins of a rectangle: texture fractions for the source of a nine-slice, local units for its target.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Insets&) const = default;
};

struct TextureDrawOptions {
    Color color = Color::White();  // multiplied with the texture
    bool flipX = false, flipY = false;
    float rotation = 0;            // degrees about pivot, from +x towards +y of the local space
    Vec2 pivot{0.5f, 0.5f};        // fraction of the rect
    Rect uv{0, 0, 1, 1};           // part of the texture, v = 0 at the image's top; past 0..1 it repeats
};

// A corner of a mesh drawn with DrawMesh: local position, straight-alpha colour, texture coordinate.
struct MeshVertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;
};

class Renderer {
public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual const char* BackendName() const = 0;
    virtual Size2i OutputSize() const = 0;
    // False for the null backend.
    bool Draws() const { return _draws; }

    // ---- Frame ----
    void BeginFrame(Color clear);
    // Flushes and shows the frame (a window presents; memory targets keep their pixels).
    void EndFrame();
    // What has been drawn so far this frame (or the last frame), straight alpha, rows of width*4 bytes.
    bool ReadPixels(std::vector<uint8_t>& rgba, Size2i& size);
    // Draws everything queued so far.
    void Flush();

    // ---- State ----
    // Multiplies m onto the current transform (local -> pixels) until the matching PopTransform.
    void PushTransform(const Affine2D& m);
    // Replaces the current transform until the matching PopTransform.
    void PushAbsoluteTransform(const Affine2D& m, bool yUp);
    void PopTransform();
    const Affine2D& CurrentTransform() const { return _stack.back().m; }
    // World spaces are y-up: rect tops are at max y and lines of text advance towards -y.
    void SetYUp(bool yUp) { _stack.back().yUp = yUp; }
    bool yUp() const { return _stack.back().yUp; }
    // Output pixels per local unit (geometric mean of the axes).
    float PixelsPerUnit() const;
    // Colour every following call is multiplied with, until PopTint (nested tints multiply).
    void PushTint(Color tint);
    void PopTint();
    // Restricts drawing to a local rectangle (its bounding box in pixels), intersected with the current clip.
    void PushClip(Rect local);
    void PopClip();
    // Width of the anti-aliasing ramp in pixels.
    void SetFeather(float pixels) { _feather = pixels; }
    float feather() const { return _feather; }

    // ---- Shapes (local units) ----
    void FillRect(Rect r, const Paint& paint);
    void StrokeRect(Rect r, float width, Color color);
    void FillRoundedRect(Rect r, float radius, const Paint& paint);
    void StrokeRoundedRect(Rect r, float radius, float width, Color color);
    void FillCircle(Vec2 center, float radius, const Paint& paint);
    void StrokeCircle(Vec2 center, float radius, float width, Color color);
    void FillEllipse(Vec2 center, Vec2 radii, const Paint& paint, float rotation = 0);
    void StrokeEllipse(Vec2 center, Vec2 radii, float width, Color color, float rotation = 0);
    // Pie slice and arc; angles in degrees from +x towards +y.
    void FillPie(Vec2 center, float radius, float fromDegrees, float toDegrees, const Paint& paint);
    void StrokeArc(Vec2 center, float radius, float fromDegrees, float toDegrees, float width, Color color,
                   LineCap cap = LineCap::Round);
    // Capsule between two centres.
    void FillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint);
    // Any simple polygon (convex ones take a faster path); either winding.
    void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
    void StrokePolygon(const std::vector<Vec2>& points, float width, Color color);
    void DrawLine(Vec2 a, Vec2 b, float width, Color color, LineCap cap = LineCap::Round);
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color, LineCap cap = LineCap::Round,
                      bool closed = false);
    // A polyline whose colour runs from startColor to endColor along its length.
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color startColor, Color endColor,
                      LineCap cap = LineCap::Round);
    // Soft shadows: the shape blurred over `blur` local units, in colour.
    void FillShadowRect(Rect r, float radius, float blur, Color color);
    void FillShadowCircle(Vec2 center, float radius, float blur, Color color);
    void FillShadowEllipse(Vec2 center, Vec2 radii, float blur, Color color);
    void FillShadowPolygon(const std::vector<Vec2>& convexPoints, float blur, Color color);

    // ---- Images ----
    void DrawTexture(const Texture& texture, Rect dst, const TextureDrawOptions& options = {});
    // A quad with explicit corners (top-left, top-right, bottom-right, bottom-left of the image).
    void DrawTextureQuad(const Texture& texture, const Vec2 corners[4], Color color, Rect uv = {0, 0, 1, 1});
    // Corners keep their size (dstBorder, local units), edges stretch one way, the middle both ways.
    void DrawNineSlice(const Texture& texture, Rect dst, Insets srcBorder, Insets dstBorder,
                       Color color = Color::White(), bool flipX = false, bool flipY = false);
    // Repeats the texture at tileSize over dst. A tile's top-left corner sits at anchor, a fraction of dst
    // measured from its top-left corner (the default: whole tiles from the top left, partial ones at the
    // right and bottom edges).
    void DrawTiled(const Texture& texture, Rect dst, Vec2 tileSize, Color color = Color::White(),
                   Vec2 anchor = {0, 0}, bool flipX = false, bool flipY = false);
    // A strip of the texture along a polyline: u runs along it (one repeat per tileLength, shifted by
    // uOffset, which is how beams and ropes scroll), v across it.
    void DrawTexturedLine(const Texture& texture, const std::vector<Vec2>& points, float width, Color color,
                          float tileLength, float uOffset);
    // Arbitrary triangles (skeletal meshes, custom effects); texture may be null.
    void DrawMesh(const std::vector<MeshVertex>& vertices, const std::vector<int>& indices,
                  const Texture* texture = nullptr);

    // ---- Text ----
    // Draws text with its anchor point at `at`: horizontally by style.align, vertically by style.anchor.
    void DrawText(const std::string& utf8, Vec2 at, const TextStyle& style);
    // Size of the text block in the style's units.
    static Vec2 MeasureText(const std::string& utf8, const TextStyle& style);

    // ---- Static layer ----
    // What is drawn between these two calls (right after BeginFrame) may be kept by the backend: the part the
    // next frame begins with too, drawing exactly the same (the camera and that part did not change), is shown
    // again from the kept pixels without being drawn. Backends without such a cache draw it as usual.
    void BeginStaticLayer();
    void EndStaticLayer();

    // ---- Statistics ----
    const RenderStats& stats() const { return _stats; }
    // Statistics of the last finished frame.
    const RenderStats& lastFrameStats() const { return _lastStats; }
    RenderStats& mutableStats() { return _stats; }

protected:
    explicit Renderer(bool draws);

    virtual void BackendBegin(Color clear) = 0;
    virtual void BackendEnd() = 0;
    virtual void BackendDraw(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                             const std::shared_ptr<const TextureLevel>& texture) = 0;
    // nullptr: no clipping. Pixel rectangle otherwise.
    virtual void BackendClip(const Rect* pixels) = 0;
    virtual bool BackendRead(std::vector<uint8_t>& rgba, Size2i& size) = 0;
    virtual void BackendStaticLayer(bool /*begin*/) {}

private:
    struct State {
        Affine2D m;
        bool yUp = false;
    };

    // Geometry helpers (renderer_shapes.cpp). Points are in pixels unless named local.
    void FillPathLocal(const std::vector<Vec2>& local, const Paint& paint, bool convex, float featherPx,
                       float alphaScale = 1);
    void StrokePixels(const std::vector<Vec2>& px, const std::vector<Color>& colors, float halfWidthPx,
                      LineCap cap, bool closed);
    void EllipsePoints(Vec2 center, Vec2 radii, float rotation, float fromDeg, float toDeg, bool closedLoop,
                       std::vector<Vec2>& out) const;
    void RoundedRectPoints(Rect r, float radius, std::vector<Vec2>& out) const;
    int SegmentsFor(float radiusPx, float sweepDegrees) const;

    // Batching.
    void UseTexture(const std::shared_ptr<const TextureLevel>& level);
    int AddVertex(Vec2 px, Color straight, Vec2 uv = {});
    void AddTriangle(int a, int b, int c);
    void Reserve(int vertices, int indices);
    Color Tinted(Color c) const;
    void TexturedQuadPixels(const std::shared_ptr<const TextureLevel>& level, const Vec2 px[4], Color color,
                            Rect uv);
    void DrawTextureRegion(const Texture& texture, const Vec2 localCorners[4], Color color, Rect uv);

    bool _draws;
    std::vector<State> _stack{State{}};
    std::vector<Color> _tints;
    std::vector<Rect> _clips;  // pixels
    float _feather = 1.0f;

    std::vector<RenderVertex> _verts;
    std::vector<int> _indices;
    std::shared_ptr<const TextureLevel> _batchTexture;

    RenderStats _stats;
    RenderStats _lastStats;
};

}  // namespace Engine
