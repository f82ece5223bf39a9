/*
 * Builds images from pixel data and keeps smaller copies for drawing at reduced size. A Texture is
 * a handle on a shared Data block, so copies of the handle share the full image, its shrunk levels
 * and its grey version. LevelFor turns the scale of each axis into a step and has Resample fill a
 * missing level straight from the full image, so rounding does not build up from level to level.
 * Full images and levels draw their ids from one counter.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace Engine {

struct Texture::Data {
    std::shared_ptr<TextureLevel> full;
    std::map<int, std::shared_ptr<TextureLevel>> levels;  // quarter-octave steps (x * 64 + y) -> shrunk copy
    // A complete block of its own, so the grey version has its own id and shrunk levels.
    std::shared_ptr<Data> gray;
};

bool TextureLevel::AllOpaque(const std::vector<Pixel>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](Pixel p) { return PixelA(p) == 255; });
}

uint64_t NextTextureId() {
    // Starts at 1, which leaves 0 for Texture::id to return when there is no image.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture Texture::FromPremultiplied(int width, int height, std::vector<Pixel> pixels) {
    Texture t;
    // Rejecting a pixel count that does not fit the size lets later code index width * height
    // pixels without checking.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return t;
    t._data = std::make_shared<Data>();
    t._data->full = std::make_shared<TextureLevel>();
    t._data->full->width = width;
    t._data->full->height = height;
    t._data->full->pixels = std::move(pixels);
    t._data->full->id = NextTextureId();
    t._data->full->opaque = TextureLevel::AllOpaque(t._data->full->pixels);
    return t;
}

Texture Texture::FromStraightRGBA(int width, int height, const uint8_t* rgba, int pitch) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    std::vector<Pixel> px(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            unsigned a = p[3];
            // Adding 127 rounds the division to the nearest value: 200 at alpha 128 becomes (25600
            // + 127) / 255 = 100.
            px[size_t(y) * width + x] =
                PackPixel(uint8_t((p[0] * a + 127) / 255), uint8_t((p[1] * a + 127) / 255),
                          uint8_t((p[2] * a + 127) / 255), uint8_t(a));
        }
    }
    return FromPremultiplied(width, height, std::move(px));
}

int Texture::width() const { return _data ? _data->full->width : 0; }
int Texture::height() const { return _data ? _data->full->height : 0; }
uint64_t Texture::id() const { return _data ? _data->full->id : 0; }
// Needs a valid texture; unlike the getters above, it has no fallback for an empty one.
const TextureLevel& Texture::Full() const { return *_data->full; }
Texture Texture::Desaturated() const {
    Texture t;
    if (!_data) return t;
    if (!_data->gray) {
        const TextureLevel& full = *_data->full;
        std::vector<Pixel> px(full.pixels.size());
        for (size_t i = 0; i < px.size(); ++i) {
            Pixel p = full.pixels[i];
            // Rec. 601 luma; on premultiplied values it stays premultiplied.
            uint8_t l = uint8_t((PixelR(p) * 77u + PixelG(p) * 150u + PixelB(p) * 29u + 128u) >> 8);
            // The weights add up to 256, so the shift by 8 cancels them and the grey value cannot
            // exceed alpha as long as no colour does. Opaque white gives (65280 + 128) >> 8 = 255.
            px[i] = PackPixel(l, l, l, PixelA(p));
        }
        _data->gray = FromPremultiplied(full.width, full.height, std::move(px))._data;
    }
    t._data = _data->gray;
    return t;
}

int Texture::CachedLevels() const { return _data ? int(_data->levels.size()) : 0; }

namespace {
// Up to ~16% shrinking is left to the bilinear sampler; below that a copy a whole number of quarter octaves
// smaller is sampled, so the sampler never skips more than 19% of the texels.
int StepFor(float scale, int size) {
    // Written as a negation so that a NaN scale also ends up at full size.
    if (!(scale < 0.86f)) return 0;
    // Rounding down picks the larger neighbouring copy: scale 0.7 gives 2.06, so step 2, which is
    // 0.71 of the full size. A scale of 0.85 would round to 0 and is lifted to step 1.
    int step = std::clamp(int(std::floor(-4.0f * std::log2(std::max(scale, 1e-4f)))), 1, 40);
    // Tiny copies carry no more detail; stop shrinking at a couple of pixels.
    while (step > 0 && std::lround(size * std::pow(2.0f, -step / 4.0f)) < 2) --step;
    return step;
}
int SizeAt(int size, int step) { return std::max(1, int(std::lround(size * std::pow(2.0f, -step / 4.0f)))); }
}  // namespace

std::shared_ptr<const TextureLevel> Texture::LevelFor(float scaleX, float scaleY) const {
    if (!_data) return nullptr;
    const TextureLevel& full = *_data->full;
    int sx = StepFor(scaleX, full.width), sy = StepFor(scaleY, full.height);
    if (sx == 0 && sy == 0) return _data->full;
    // Steps end at 40, below 64, so each pair has its own key: 4 and 2 give 258. The slot is a
    // reference into the map, so filling it below also caches the level.
    auto& slot = _data->levels[sx * 64 + sy];
    if (!slot) {
        slot = std::make_shared<TextureLevel>();
        slot->width = SizeAt(full.width, sx);
        slot->height = SizeAt(full.height, sy);
        slot->pixels = Resample(full.pixels, full.width, full.height, slot->width, slot->height);
        slot->id = NextTextureId();
        slot->opaque = TextureLevel::AllOpaque(slot->pixels);
    }
    return slot;
}

namespace {

// Weights of source cells covered by each destination cell along one axis (box filter of the exact
// footprint, so shrinking by any factor averages every source pixel once).
struct Tap {
    int first;
    std::vector<float> weights;
};

// Going from 3 cells to 2, the scale is 1.5: the first result covers 0 to 1.5, overlaps its two
// source cells by 1 and 0.5, and gets the weights 2/3 and 1/3.
std::vector<Tap> Footprints(int src, int dst) {
    std::vector<Tap> taps(dst);
    double scale = double(src) / double(dst);
    for (int i = 0; i < dst; ++i) {
        double lo = i * scale, hi = (i + 1) * scale;
        if (scale < 1) {  // enlarging: a one-source-pixel-wide footprint centred on the sample
            double c = (i + 0.5) * scale;
            lo = c - 0.5;
            hi = c + 0.5;
        }
        // Cells beyond the image edge are cut off. Going from 2 cells to 4, the first footprint
        // runs from -0.25 to 0.75 and keeps only 0.75 of its weight.
        int first = std::max(0, int(std::floor(lo)));
        int last = std::min(src - 1, int(std::ceil(hi) - 1));
        Tap t;
        t.first = first;
        double total = 0;
        for (int s = first; s <= last; ++s) {
            double w = std::min(hi, double(s + 1)) - std::max(lo, double(s));
            if (w < 0) w = 0;
            t.weights.push_back(float(w));
            total += w;
        }
        if (total > 0) {
            // Brings the weights back to a sum of 1, so edge pixels do not come out darker or more
            // transparent.
            for (float& w : t.weights) w = float(w / total);
        } else {
            // With no overlap at all, one source cell counts in full, so a tap has at least one
            // weight and an index inside the image.
            t.weights.assign(1, 1.0f);
            t.first = std::clamp(int(lo), 0, src - 1);
        }
        taps[i] = std::move(t);
    }
    return taps;
}

}  // namespace

// Filters each axis separately, which costs the sum of the two footprints per pixel instead of
// their product. src must hold sw * sh pixels.
std::vector<Pixel> Texture::Resample(const std::vector<Pixel>& src, int sw, int sh, int dw, int dh) {
    std::vector<Pixel> out(size_t(dw) * size_t(dh));
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
    auto xt = Footprints(sw, dw);
    auto yt = Footprints(sh, dh);
    // Horizontal pass into floats, then vertical.
    std::vector<float> mid(size_t(dw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const Pixel* row = src.data() + size_t(y) * sw;
        float* o = mid.data() + size_t(y) * dw * 4;
        for (int x = 0; x < dw; ++x) {
            const Tap& t = xt[x];
            float r = 0, g = 0, b = 0, a = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                Pixel p = row[t.first + int(k)];
                float w = t.weights[k];
                r += PixelR(p) * w;
                g += PixelG(p) * w;
                b += PixelB(p) * w;
                a += PixelA(p) * w;
            }
            o[x * 4 + 0] = r;
            o[x * 4 + 1] = g;
            o[x * 4 + 2] = b;
            o[x * 4 + 3] = a;
        }
    }
    for (int y = 0; y < dh; ++y) {
        const Tap& t = yt[y];
        for (int x = 0; x < dw; ++x) {
            float c[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* m = mid.data() + (size_t(t.first + int(k)) * dw + x) * 4;
                float w = t.weights[k];
                for (int i = 0; i < 4; ++i) c[i] += m[i] * w;
            }
            // The only rounding step, as the values between the two passes stay floats.
            auto q = [](float v) { return uint8_t(std::clamp(int(v + 0.5f), 0, 255)); };
            uint8_t a = q(c[3]);
            // Premultiplied colour never exceeds its alpha.
            out[size_t(y) * dw + x] = PackPixel(std::min(q(c[0]), a), std::min(q(c[1]), a), std::min(q(c[2]), a), a);
        }
    }
    return out;
}

}  // namespace Engine
