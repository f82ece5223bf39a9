/*
 * Holds the sprites by name in one library and turns their draw functions into textures on demand.
 * Registering and looking up first make sure the built-in shapes are there. A sprite's texture is
 * drawn through Rasterize when first asked for; ClearCache drops the images but keeps the draw
 * functions, so they can be made again.
 */
#include "engine/render/sprites.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/render/software_renderer.h"

namespace Engine {

namespace {
struct Library {
    std::map<std::string, std::unique_ptr<Sprite>> sprites;
    std::set<std::string> warned;
    bool builtins = false;
};
Library& L() {
    static Library l;
    return l;
}
void EnsureBuiltins() {
    if (L().builtins) return;
    // Set before the call, because RegisterBuiltinSprites goes through Register, which comes back
    // here and would otherwise recurse without end.
    L().builtins = true;
    RegisterBuiltinSprites();
}
}  // namespace

Sprite::Sprite(std::string name, SpriteInfo info, SpriteDrawFn draw)
    : _name(std::move(name)), _info(info), _draw(std::move(draw)) {}

const Texture& Sprite::texture() const {
    if (!_texture) {
        Vec2 canvas = _info.size * Sprites::LAYOUT_UNITS;
        float scale = float(Sprites::SUPERSAMPLE);
        float longest = std::max(canvas.x, canvas.y) * scale;
        // A sprite 16 units wide has a canvas 1024 wide, which at factor 4 would need 4096 pixels;
        // the factor drops to 2 and the side becomes 2048. Both axes share the factor, so the
        // proportions hold.
        if (longest > Sprites::MAX_SIDE) scale *= Sprites::MAX_SIDE / longest;
        int w = std::max(1, int(std::lround(canvas.x * scale)));
        int h = std::max(1, int(std::lround(canvas.y * scale)));
        _texture = Sprites::Rasterize(canvas, w, h, _draw);
    }
    return _texture;
}

Insets Sprite::uvBorder() const {
    auto frac = [](float v, float total) { return total > 0 ? std::clamp(v / total, 0.0f, 1.0f) : 0.0f; };
    return {frac(_info.border.left, _info.size.x), frac(_info.border.top, _info.size.y),
            frac(_info.border.right, _info.size.x), frac(_info.border.bottom, _info.size.y)};
}

void Sprites::Register(const std::string& name, SpriteDrawFn draw) { Register(name, SpriteInfo{}, std::move(draw)); }

void Sprites::Register(const std::string& name, SpriteInfo info, SpriteDrawFn draw) {
    EnsureBuiltins();
    L().sprites[name] = std::make_unique<Sprite>(name, info, std::move(draw));
    L().warned.erase(name);
}

const Sprite* Sprites::Get(const std::string& name) {
    EnsureBuiltins();
    auto it = L().sprites.find(name);
    if (it != L().sprites.end()) return it->second.get();
    if (L().warned.insert(name).second) spdlog::warn("Unknown sprite '{}'", name);
    return nullptr;
}

bool Sprites::Has(const std::string& name) {
    EnsureBuiltins();
    return L().sprites.count(name) > 0;
}

std::vector<std::string> Sprites::Names() {
    EnsureBuiltins();
    std::vector<std::string> out;
    for (auto& [n, s] : L().sprites) out.push_back(n);
    return out;
}

void Sprites::ClearCache() {
    for (auto& [n, s] : L().sprites) s->_texture = {};
}

Texture Sprites::Rasterize(Vec2 canvas, int pw, int ph, const SpriteDrawFn& draw) {
    SoftwareRenderer r(pw, ph);
    r.BeginFrame(Color::Clear());
    // Lets the draw function work in layout units whatever the pixel size. The lower limit avoids
    // a division by zero on an empty canvas.
    r.PushTransform(Affine2D{pw / std::max(canvas.x, 1e-3f), 0, 0, ph / std::max(canvas.y, 1e-3f), 0, 0});
    if (draw) draw(r, canvas);
    r.PopTransform();
    r.EndFrame();
    return r.ToTexture();
}

}  // namespace Engine
