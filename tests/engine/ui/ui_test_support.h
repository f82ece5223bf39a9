#pragma once
// Shared set-up for the UI tests: a fresh engine with input installed and a screen of a chosen size (drawing
// nothing, or offscreen for pixel checks), plus helpers to build elements and drive fingers and the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace UITestSupport {

class UITest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::Install(false);
        Engine::EventSystem::SetEnabled(true);
        Engine::EventSystem::SetDragThreshold(10);
        UseScreen(1920, 1080);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Graphics::Shutdown();
    }

    // A screen of this size that draws nothing (or offscreen when `draw`).
    void UseScreen(int width, int height, bool draw = false) {
        Engine::GraphicsMode mode{draw ? Engine::GraphicsMode::Kind::Offscreen : Engine::GraphicsMode::Kind::Null,
                                  width, height};
        Engine::Graphics::Init(mode);
    }

    Engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        Engine::GameObject* o = Engine::GameObject::Create(name);
        auto* c = o->AddComponent<Engine::Canvas>();
        c->SetSortingOrder(order);
        return *c;
    }

    // A raycast-target image of `size` at `position` (from the parent's centre).
    Engine::RectTransform& MakeBox(const std::string& name, Engine::GameObject& parent, Engine::Vec2 position,
                                   Engine::Vec2 size, Engine::Color color = Engine::Color::White()) {
        Engine::RectTransform& rt = Engine::RectTransform::Create(name, &parent);
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        rt.gameObject().AddComponent<Engine::Image>()->color = color;
        return rt;
    }

    // ---- Pointers (screen pixels; without a window they are window coordinates too) ----
    void Down(int id, Engine::Vec2 p) { Engine::Input::SimulatePointerDown(id, p); }
    void Move(int id, Engine::Vec2 p) { Engine::Input::SimulatePointerMove(id, p); }
    void Up(int id, Engine::Vec2 p) { Engine::Input::SimulatePointerUp(id, p); }
    // Down, a frame, up, a frame.
    void Tap(int id, Engine::Vec2 p) {
        Down(id, p);
        Frames(1);
        Up(id, p);
        Frames(1);
    }
    // The centre of an element on screen.
    static Engine::Vec2 Center(Engine::RectTransform& rt) { return rt.ScreenCenter(); }
};

// A UI test that draws offscreen and reads pixels back.
class UIRenderTest : public UITest {
protected:
    struct Rgba {
        int r = 0, g = 0, b = 0, a = 0;
    };

    void SetUp() override {
        UITest::SetUp();
        UseScreen(WIDTH, HEIGHT, true);
    }
    void Render() {
        Frames(1);
        Engine::Size2i size;
        ASSERT_TRUE(Engine::Graphics::renderer().ReadPixels(_pixels, size));
        _size = size;
    }
    Rgba At(Engine::Vec2 p) const {
        int x = std::clamp(int(p.x), 0, _size.width - 1), y = std::clamp(int(p.y), 0, _size.height - 1);
        const uint8_t* q = &_pixels[(size_t(y) * size_t(_size.width) + size_t(x)) * 4];
        return {q[0], q[1], q[2], q[3]};
    }
    static bool Near(Rgba p, Engine::Color c, int tolerance = 12) {
        auto q = [](float v) { return int(v * 255.0f + 0.5f); };
        return std::abs(p.r - q(c.r)) <= tolerance && std::abs(p.g - q(c.g)) <= tolerance &&
               std::abs(p.b - q(c.b)) <= tolerance;
    }
    static std::string Describe(Rgba p) {
        return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
    }

    static constexpr int WIDTH = 960, HEIGHT = 540;
    std::vector<uint8_t> _pixels;
    Engine::Size2i _size;
};

}  // namespace UITestSupport
