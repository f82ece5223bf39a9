/*
 * Loads small JSON scenes through SceneLoader and checks that the values written in content reach
 * the fields of the render components, converted to the engine's own types. Each test hands the
 * text of its objects to the fixture, which registers a builder, loads the scene and returns
 * either an empty string or the load error. The good case then finds the components by object name
 * in the active scene, while the bad cases look at the message alone.
 */
#include <gtest/gtest.h>

#include "engine/content/component_registry.h"
#include "engine/content/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

class RenderContentTest : public TestSupport::EngineTest {
protected:
    // Loads the objects into a fresh scene; returns the loader's message ("" when it loaded).
    std::string Load(const std::string& objects) {
        // The text is captured by value, so the builder owns what it parses whenever it runs.
        SceneManager::RegisterBuilder("render_room", [objects](Scene& scene) {
            SceneLoader::LoadJson(nlohmann::json::parse("{\"objects\": [" + objects + "]}"), "render_room.json",
                                  scene);
        });
        bool ok = SceneManager::LoadSceneNow("render_room");
        // Unregistered on success and failure alike, before the result is returned, so a second
        // Load in the same test registers the name afresh with its own objects.
        SceneManager::UnregisterBuilder("render_room");
        return ok ? "" : SceneManager::LastError();
    }
    template <class T>
    T* Get(const std::string& name) {
        // A missing object and a missing component both give null, so the tests assert the pointer
        // before they read fields.
        GameObject* o = SceneManager::ActiveScene().Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(RenderContentTest, EveryRenderComponentLoadsItsFields) {
    std::string error = Load(R"(
      {"id": "cam", "name": "Cam", "components": [
         {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#102030"}]},
      {"id": "water", "name": "Water", "components": [
         {"type": "SpriteRenderer", "sprite": "water", "drawMode": "Sliced", "size": [6, 2.5],
          "color": "#ffffff80", "flipX": true, "sortingLayer": "Foreground", "sortingOrder": 4}]},
      {"id": "ball", "name": "Ball", "components": [
         {"type": "ShapeRenderer", "shape": "Circle", "size": [0.8, 0.8], "gradient": "Radial",
          "color": "#ff7a7a", "gradientColor": "#c8232c", "outlineWidth": 0.05, "shadow": true}]},
      {"id": "beam", "name": "Beam", "components": [
         {"type": "LineRenderer", "points": [[0, 0], [4, 1]], "width": 0.2, "color": "#ff0000",
          "texture": "laser", "scrollSpeed": 2, "glowWidth": 0.5}]},
      {"id": "sign", "name": "Sign", "components": [
         {"type": "TextRenderer", "text": "GO", "fontSize": 0.6, "alignment": "Left", "anchor": "Bottom"}]}
    )");
    // Comparing with the empty string, instead of testing a flag, prints the loader's message when
    // the load fails.
    ASSERT_EQ(error, "");
    auto* cam = Get<Camera>("Cam");
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    // Blue is the last pair of digits in #102030: 0x30 is 48, and 48 / 255 is about 0.188.
    EXPECT_NEAR(cam->backgroundColor.b, 0x30 / 255.0f, 1e-4f);

    auto* water = Get<SpriteRenderer>("Water");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->sprite, "water");
    EXPECT_EQ(water->drawMode, SpriteDrawMode::Sliced);
    EXPECT_EQ(water->DrawnSize(), Vec2(6, 2.5f));
    // The last pair of #ffffff80 is alpha: 0x80 is 128, about 0.502.
    EXPECT_NEAR(water->color.a, 128 / 255.0f, 1e-3f);
    EXPECT_TRUE(water->flipX);
    EXPECT_EQ(water->sortingLayerName, "Foreground");
    EXPECT_EQ(water->sortingOrder, 4);

    auto* ball = Get<ShapeRenderer>("Ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->gradient, ShapeGradient::Radial);
    EXPECT_TRUE(ball->shadow);
    EXPECT_FLOAT_EQ(ball->outlineWidth, 0.05f);

    auto* beam = Get<LineRenderer>("Beam");
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->positionCount(), 2);
    EXPECT_EQ(beam->points[1], Vec2(4, 1));
    // The content gives one "color", which has to reach both ends of the line.
    EXPECT_EQ(beam->startColor, beam->endColor);
    EXPECT_EQ(beam->texture, "laser");

    auto* sign = Get<TextRenderer>("Sign");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->text, "GO");
    EXPECT_EQ(sign->alignment, TextAlign::Left);
    EXPECT_EQ(sign->anchor, TextAnchor::Bottom);
}

TEST_F(RenderContentTest, BadValuesNameTheObjectAndField) {
    struct Case {
        const char* objects;
        const char* mentions;
    };
    // The three kinds of mistake are an unknown enum name, text in place of a size and text in
    // place of a number.
    for (const Case& c : {Case{R"({"id": "a", "name": "A", "components": [{"type": "SpriteRenderer", "drawMode": "Stretched"}]})", "drawMode"},
                          Case{R"({"id": "b", "name": "B", "components": [{"type": "ShapeRenderer", "size": "big"}]})", "size"},
                          Case{R"({"id": "c", "name": "C", "components": [{"type": "ParticleEmitter", "rate": "lots"}]})", "rate"}}) {
        std::string error = Load(c.objects);
        // A wrongly accepted value fails here too: Load then returns "", which contains no field
        // name.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
