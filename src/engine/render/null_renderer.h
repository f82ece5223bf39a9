#pragma once
// NullRenderer: the backend of headless runs that draw nothing. Every drawing call returns before doing any
// work (no tessellation, no textures, no fonts), so a headless run pays nothing for the art.
#include "engine/render/renderer.h"

namespace Engine {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Size2i size = {1280, 720}) : Renderer(false), _size(size) {}
    const char* BackendName() const override { return "null"; }
    Size2i OutputSize() const override { return _size; }
    void SetOutputSize(Size2i size) { _size = size; }

protected:
    void BackendBegin(Color) override {}
    void BackendEnd() override {}
    void BackendDraw(const RenderVertex*, int, const int*, int, const std::shared_ptr<const TextureLevel>&) override {}
    void BackendClip(const Rect*) override {}
    bool BackendRead(std::vector<uint8_t>&, Size2i&) override { return false; }

private:
    Size2i _size;
};

}  // namespace Engine
