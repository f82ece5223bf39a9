// The engine's built-in sprites: plain white shapes that any image can tint. The game's own art is
// registered by the game (src/game/art).
#include "engine/render/sprites.h"

namespace Engine {

void RegisterBuiltinSprites() {
    // ---- Basic shapes (white, for tinting) ----
    Sprites::Register("circle", [](Renderer& r, Vec2 c) { r.FillCircle(c * 0.5f, c.x * 0.5f - 1, Color::White()); });
    Sprites::Register("square", [](Renderer& r, Vec2 c) { r.FillRect({0, 0, c.x, c.y}, Color::White()); });
    SpriteInfo rounded;
    rounded.border = {0.25f, 0.25f, 0.25f, 0.25f};
    Sprites::Register("rounded_rect", rounded,
                      [](Renderer& r, Vec2 c) { r.FillRoundedRect({1, 1, c.x - 2, c.y - 2}, 14, Color::White()); });
}

}  // namespace Engine
