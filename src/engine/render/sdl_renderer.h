#pragma once
// SdlRenderer: the GPU backend of a window. Batches go to SDL_RenderGeometry with premultiplied-alpha
// blending; textures are uploaded once per resolution and kept until the image they came from is gone.
#include <map>
#include <memory>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class SdlRenderer : public Renderer {
public:
    // Uses (does not own) an SDL renderer. Supported() says whether it can blend premultiplied colour.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    static bool Supported(SDL_Renderer* renderer);

    const char* BackendName() const override { return "sdl"; }
    Size2i OutputSize() const override;
    size_t UploadedTextures() const { return _textures.size(); }

protected:
    void BackendBegin(Color clear) override;
    void BackendEnd() override;
    void BackendDraw(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const std::shared_ptr<const TextureLevel>& texture) override;
    void BackendClip(const Rect* pixels) override;
    bool BackendRead(std::vector<uint8_t>& rgba, Size2i& size) override;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const TextureLevel> source;
    };
    SDL_Texture* TextureFor(const std::shared_ptr<const TextureLevel>& level);
    void Prune();

    SDL_Renderer* _renderer;
    std::map<uint64_t, Upload> _textures;
    int _framesSincePrune = 0;
};

}  // namespace Engine
