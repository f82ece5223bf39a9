#pragma once
// Texture: an image the renderers can draw. It lives on the CPU as premultiplied RGBA (so that shrinking and
// blending never leave dark fringes) and each backend uploads it on first use. An image drawn much smaller
// than its size is sampled from a pre-shrunk copy (steps of a quarter octave, area-filtered), so the 4×
// procedural sprites stay smooth at phone size on every backend.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Premultiplied RGBA pixel, bytes R, G, B, A in memory order.
using Pixel = uint32_t;
inline constexpr Pixel PackPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
inline constexpr uint8_t PixelR(Pixel p) { return p & 0xFF; }
inline constexpr uint8_t PixelG(Pixel p) { return (p >> 8) & 0xFF; }
inline constexpr uint8_t PixelB(Pixel p) { return (p >> 16) & 0xFF; }
inline constexpr uint8_t PixelA(Pixel p) { return p >> 24; }

// One resolution of a texture.
struct TextureLevel {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;  // premultiplied, row-major, no padding
    uint64_t id = 0;            // unique for the whole run; backends key their uploads on it
    bool opaque = false;        // every pixel has alpha 255 (drawn in white, it covers what is under it)
    Pixel At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Whether every pixel has alpha 255.
    static bool AllOpaque(const std::vector<Pixel>& pixels);
};

class Texture {
public:
    Texture() = default;

    // Takes premultiplied pixels (PackPixel order).
    static Texture FromPremultiplied(int width, int height, std::vector<Pixel> pixels);
    // Takes straight-alpha RGBA bytes with the given row pitch in bytes.
    static Texture FromStraightRGBA(int width, int height, const uint8_t* rgba, int pitch);

    bool valid() const { return _data != nullptr; }
    explicit operator bool() const { return valid(); }
    int width() const;
    int height() const;
    uint64_t id() const;
    const TextureLevel& Full() const;

    // The copy to sample when one texture pixel covers `scale` output pixels (scale < 1 shrinks).
    std::shared_ptr<const TextureLevel> LevelFor(float scale) const { return LevelFor(scale, scale); }
    // The same per axis, for images stretched one way and squeezed the other (sparks, beams, slices).
    std::shared_ptr<const TextureLevel> LevelFor(float scaleX, float scaleY) const;
    // A grey copy (for locked or unavailable things in the UI), made once.
    Texture Desaturated() const;
    // How many shrunk copies exist so far (tests, memory checks).
    int CachedLevels() const;

    bool operator==(const Texture& o) const { return _data == o._data; }

    // Area-averaging resize of premultiplied pixels (used for the shrunk copies and for sprite masters).
    static std::vector<Pixel> Resample(const std::vector<Pixel>& src, int sw, int sh, int dw, int dh);

private:
    struct Data;
    std::shared_ptr<Data> _data;
};

uint64_t NextTextureId();

}  // namespace Engine
