#pragma once
// SoftwareRenderer: draws into an image in memory with our own triangle rasteriser — sub-pixel exact edges
// (so the one-pixel feathering stays smooth), bilinear texture sampling and premultiplied blending. It makes
// the offscreen frames and screenshots of headless runs, renders procedural sprites at 4×, and backs a window
// whose GPU renderer is missing. SDL's own software renderer snaps vertices to half pixels, which turns the
// feathered edges into stair steps, hence our own.
#include <functional>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    const char* BackendName() const override { return "software"; }
    Size2i OutputSize() const override { return {_width, _height}; }
    // Changes the image size (contents are lost).
    void Resize(int width, int height);

    // Premultiplied pixels, row-major.
    const std::vector<Pixel>& pixels() const { return _pixels; }
    Pixel PixelAt(int x, int y) const { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
    // The image as a texture (procedural sprites).
    Texture ToTexture() const;

    // The static layer cache (on by default): the drawings of the static layer that the last frame began with
    // too (same triangles, textures, clips, clear colour: the sky and hills while only a ball moves, all of
    // it while the camera and the world rest) are not drawn again; the pixels kept after them are copied
    // and only the rest is drawn. Off, every frame draws everything (the plain path it is compared against).
    void SetStaticLayerCache(bool on) { _layerCacheOn = on; }
    // When a frame's drawings are the last frame's but for a few (a spinning saw, a blinking eye), only the
    // rows those drawings cover, then and now, are drawn again (every drawing clipped to those rows) and the
    // other rows are copied from the last frame's image.
    // Frames that began with kept pixels or redrew only changed rows.
    int64_t staticLayerHits() const { return _layerHits; }
    // Frames that redrew only the rows of the drawings that changed.
    int64_t changedRowFrames() const { return _changedRowFrames; }

    // The fast spans (on by default): SSE2 gradient and textured runs, opaque runs written without blending,
    // span limits found without 64-bit divides. Off, every pixel takes the plain one-at-a-time path; both
    // give the same pixels bit for bit.
    void SetFastSpans(bool on) { _fastSpans = on; }

    // Run at the end of every frame (a window shows the pixels there).
    void SetPresenter(std::function<void(const SoftwareRenderer&)> presenter) { _presenter = std::move(presenter); }

protected:
    void BackendBegin(Color clear) override;
    void BackendEnd() override;
    void BackendDraw(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const std::shared_ptr<const TextureLevel>& texture) override;
    void BackendClip(const Rect* pixels) override;
    bool BackendRead(std::vector<uint8_t>& rgba, Size2i& size) override;
    void BackendStaticLayer(bool begin) override;

private:
    void Rasterize(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const TextureLevel* tex);

    // One drawing of the static layer, as handed to the backend (a clip change has no texture and
    // hasClip/clip set).
    struct LayerOp {
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
        std::shared_ptr<const TextureLevel> texture;
        bool isClip = false, hasClip = false;
        Rect clip{};
        bool operator==(const LayerOp& o) const;
    };
    void DrawNow(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                 const TextureLevel* texture);
    void ClipNow(const Rect* r);
    // Rows [first, last] a drawing may touch (last < first: none).
    struct RowSpan {
        int first = 0, last = -1;
    };
    RowSpan RowsBetween(float top, float bottom) const;
    RowSpan RowsOf(const LayerOp& op) const;
    // Sets the rows each triangle of a drawing may touch; the number newly set.
    int MarkRows(const LayerOp& op, std::vector<char>& rows) const;
    // Sets the clip the drawings' clip changes leave.
    void ClipAsLeftBy(const std::vector<LayerOp>& ops);
    // Draws this frame's layer by redrawing only the rows of the drawings that differ from the last frame's
    // and copying the rest from the last image; false (nothing done) when that does not apply or would not
    // pay.
    bool RedrawChangedRows(size_t samePrefix);

    bool _layerCacheOn = true;
    bool _fastSpans = true;
    bool _recording = false;
    bool _touched = false;  // drawn on since the frame's clear
    std::vector<LayerOp> _layerOps, _cachedOps;
    std::vector<Pixel> _snapshot;  // the pixels after the first _snapshotOps of _cachedOps
    size_t _snapshotOps = 0;
    Pixel _clearPixel = 0, _cachedClear = 0;
    int _cachedWidth = 0, _cachedHeight = 0;
    int64_t _layerHits = 0;
    int64_t _changedRowFrames = 0;
    int _framesPastKept = 0;  // frames in a row that began with more unchanged drawings than are kept
    // The image the last frame's layer made, when nothing else was drawn on it (swapped in at the next clear).
    std::vector<Pixel> _lastImage;
    bool _lastImageValid = false;  // _lastImage shows _cachedOps on the _cachedClear
    bool _layerEndedClean = false; // this frame's image is its layer's and nothing more

    int _width, _height;
    std::vector<Pixel> _pixels;
    int _clipX0 = 0, _clipY0 = 0, _clipX1 = 0, _clipY1 = 0;
    std::function<void(const SoftwareRenderer&)> _presenter;
};

}  // namespace Engine
