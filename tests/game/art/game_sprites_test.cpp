#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/particle_emitter.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/default_controls.h"
#include "game/art/game_sprites.h"

using namespace Engine;

namespace {

// The names the levels, the particle presets and the game's screens look up: each is registered by the game's
// art, draws something, and is rasterised once at the library's resolution.
TEST(GameSpritesTest, EveryNamedSpriteIsRegisteredAndDraws) {
    GameArt::RegisterSprites();
    for (const char* name :
         {"spike", "saw", "water", "water_hot", "water_wave", "gate", "key", "checkpoint_flag", "portal", "box_wood",
          "platform", "coin", "heart", "magnet", "star", "star_gold", "sparkle", "dust", "particle_dot", "spark",
          "confetti", "shadow_blob", "laser", "rope", "ground_tile", "grass_tile", "brick_tile", "ice_tile", "cloud",
          "hill", "bush", "eyes", "button_round", "panel", "button", "ui_ribbon", "ui_icon_pause", "ui_icon_play",
          "ui_icon_close", "ui_icon_arrow", "ui_icon_home", "ui_icon_replay", "ui_icon_sound", "ui_icon_switch",
          "ui_icon_jump", "ui_icon_hand", "ui_ball_red", "ui_ball_blue", "ui_icon_eye"}) {
        const Sprite* s = Sprites::Get(name);
        ASSERT_NE(s, nullptr) << name;
        const Texture& t = s->texture();
        EXPECT_EQ(t.width(), int(std::lround(s->info().size.x * Sprites::LAYOUT_UNITS * Sprites::SUPERSAMPLE))) << name;
        EXPECT_EQ(&s->texture(), &t) << name;
        bool drawn = false;
        for (Pixel p : t.Full().pixels) drawn = drawn || PixelA(p) > 0;
        EXPECT_TRUE(drawn) << name;
    }
}

// The engine's generic parts draw with the game's art once the game is linked in: particle shapes and the
// default controls' panels, banners and buttons name the game's sprites, and each of them exists.
TEST(GameSpritesTest, TheEnginesParticlesAndDefaultControlsUseTheGamesSprites) {
    GameArt::RegisterSprites();
    const std::pair<ParticleShape, const char*> shapes[] = {{ParticleShape::Circle, "particle_dot"},
                                                            {ParticleShape::Spark, "spark"},
                                                            {ParticleShape::Star, "star"},
                                                            {ParticleShape::Confetti, "confetti"}};
    for (const auto& [shape, sprite] : shapes) EXPECT_EQ(ParticleEmitter::ShapeSprite(shape), sprite) << sprite;
    const DefaultControls::Skin& skin = DefaultControls::CurrentSkin();
    EXPECT_EQ(skin.panel, "panel");
    EXPECT_EQ(skin.banner, "ui_ribbon");
    EXPECT_EQ(skin.button, "button");
    EXPECT_EQ(skin.roundButton, "button_round");
    for (const std::string& name : {skin.panel, skin.banner, skin.button, skin.roundButton}) {
        EXPECT_TRUE(Sprites::Has(name)) << name;
    }
}

}  // namespace
