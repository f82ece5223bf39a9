#pragma once
// Shared set-up for the drawing tests: a fresh engine drawing offscreen into a small image whose camera maps
// 10 pixels to a world unit, and helpers to read back pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprites.h"
#include "support/engine_fixture.h"

namespace RenderTestSupport {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline bool Near(Rgba p, Engine::Color c, int tolerance = 10) {
    auto q = [](float v) { return int(v * 255.0f + 0.5f); };
    return std::abs(p.r - q(c.r)) <= tolerance && std::abs(p.g - q(c.g)) <= tolerance &&
           std::abs(p.b - q(c.b)) <= tolerance;
}

inline std::string Describe(Rgba p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

constexpr Engine::Color BACKGROUND{0, 0, 0, 1};
constexpr Engine::Color RED{1, 0, 0, 1};
constexpr Engine::Color BLUE{0, 0, 1, 1};
constexpr Engine::Color GREEN{0, 1, 0, 1};

// Test images: halves in two colours, to see flips and tiling.
inline void RegisterSplitSprites() {
    Engine::Sprites::Register("test_left_red", [](Engine::Renderer& r, Engine::Vec2 c) {
        r.FillRect({0, 0, c.x * 0.5f, c.y}, RED);
        r.FillRect({c.x * 0.5f, 0, c.x * 0.5f, c.y}, BLUE);
    });
    Engine::Sprites::Register("test_top_red", [](Engine::Renderer& r, Engine::Vec2 c) {
        r.FillRect({0, 0, c.x, c.y * 0.5f}, RED);
        r.FillRect({0, c.y * 0.5f, c.x, c.y * 0.5f}, BLUE);
    });
}

class RenderTest : public TestSupport::EngineTest {
protected:
    static constexpr int WIDTH = 200, HEIGHT = 100;  // camera size 5: 10 pixels per world unit

    void SetUp() override {
        EngineTest::SetUp();
        Engine::SortingLayers::Reset();
        Engine::Graphics::Init(Engine::GraphicsMode::Offscreen(WIDTH, HEIGHT));
        RegisterSplitSprites();
        Engine::GameObject* cam = Engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Engine::Camera>();
        camera->backgroundColor = BACKGROUND;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Graphics::Shutdown();
        Engine::SortingLayers::Reset();
    }

    // Steps one frame and reads the image back.
    void Render() {
        Frames(1);
        Engine::Size2i size;
        ASSERT_TRUE(Engine::Graphics::renderer().ReadPixels(_pixels, size));
        ASSERT_EQ(size, (Engine::Size2i{WIDTH, HEIGHT}));
    }
    Rgba At(int x, int y) const {
        const uint8_t* p = &_pixels[(size_t(y) * WIDTH + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel under a world point.
    Rgba AtWorld(Engine::Vec2 world) const {
        Engine::Vec2 s = camera->WorldToScreen(world);
        return At(int(s.x), int(s.y));
    }

    Engine::Camera* camera = nullptr;
    std::vector<uint8_t> _pixels;
};

}  // namespace RenderTestSupport
