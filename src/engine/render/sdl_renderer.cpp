/*
 * Implements the renderer's backend hooks on an SDL_Renderer. A frame runs from BackendBegin,
 * which clears, through clip and draw calls to BackendEnd, which presents. Draws fetch their GPU
 * texture from a map keyed by level id, filled on first use and pruned every 60 frames. Everything
 * is blended as premultiplied colour, so vertex colours and texels must already be multiplied by
 * their alpha.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstddef>

namespace Engine {

// BackendDraw casts RenderVertex arrays straight to SDL_Vertex, so a layout change in either must
// fail the build here.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color), "RenderVertex colour offset");
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord), "RenderVertex uv offset");

namespace {
// Result is source + destination * (1 - source alpha), for colour and alpha alike. Premultiplied
// half red (128, 0, 0, 128) over white gives about (255, 127, 127).
SDL_BlendMode Premultiplied() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : Renderer(true), _renderer(renderer) {
    SDL_SetRenderDrawBlendMode(_renderer, Premultiplied());
}

// The SDL renderer must still exist here, since destroying it first would already have freed these
// textures.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, u] : _textures) SDL_DestroyTexture(u.texture);
}

// Setting the blend mode is itself the test, so on success the renderer is left with that mode.
bool SdlRenderer::Supported(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (!(info.flags & SDL_RENDERER_ACCELERATED)) return false;
    return SDL_SetRenderDrawBlendMode(renderer, Premultiplied()) == 0;
}

Size2i SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

void SdlRenderer::BackendBegin(Color c) {
    // Clamps before scaling, so 0.5 becomes 128 and 1.7 becomes 255; fmax also turns a NaN into 0.
    auto q = [](float v) { return Uint8(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
    SDL_SetRenderDrawColor(_renderer, q(c.r), q(c.g), q(c.b), 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, Premultiplied());
}

void SdlRenderer::BackendEnd() {
    SDL_RenderPresent(_renderer);
    if (++_framesSincePrune >= 60) Prune();
}

void SdlRenderer::Prune() {
    _framesSincePrune = 0;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The map holds only weak references, so an expired one means no owner of the level is
        // left to draw it.
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<const TextureLevel>& level) {
    auto it = _textures.find(level->id);
    // A hit is returned without comparing pixels, so a level's content must not change under the
    // same id.
    if (it != _textures.end()) return it->second.texture;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, level->width,
                                       level->height);
    // A failure is not remembered: the next draw with this level tries again and logs again.
    if (!t) {
        spdlog::warn("Cannot upload a {}x{} texture: {}", level->width, level->height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, level->pixels.data(), level->width * 4);
    SDL_SetTextureBlendMode(t, Premultiplied());
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    _textures[level->id] = {t, level};
    ++mutableStats().textureUploads;
    return t;
}

void SdlRenderer::BackendDraw(const RenderVertex* v, int vertexCount, const int* indices, int indexCount,
                              const std::shared_ptr<const TextureLevel>& texture) {
    SDL_Texture* t = texture ? TextureFor(texture) : nullptr;
    // A null texture means plain vertex colours. A failed upload must not fall into that case, or
    // its quads would appear as solid blocks.
    if (texture && !t) return;
    SDL_RenderGeometry(_renderer, t, reinterpret_cast<const SDL_Vertex*>(v), vertexCount, indices, indexCount);
}

void SdlRenderer::BackendClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect c{int(std::floor(r->x)), int(std::floor(r->y)), int(std::ceil(r->width)), int(std::ceil(r->height))};
    SDL_RenderSetClipRect(_renderer, &c);
}

bool SdlRenderer::BackendRead(std::vector<uint8_t>& rgba, Size2i& size) {
    // Size and buffer are set before the read, so on a false return they are already changed and
    // the pixels mean nothing.
    size = OutputSize();
    rgba.resize(size_t(size.width) * size_t(size.height) * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), size.width * 4) != 0) {
        spdlog::error("Cannot read the frame back: {}", SDL_GetError());
        return false;
    }
    // The frame is opaque; keep it so whatever the driver left in alpha.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace Engine
