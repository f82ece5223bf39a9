// The built-in procedural sprites.
#include "engine/render/sprites.h"

namespace Engine {

void RegisterBuiltinSprites() {
    Sprites::Register("circle", [](Renderer& r, Vec2 c) { r.FillCircle(c * 0.5f, c.x * 0.5f - 1, Color::White()); });
}

}  // namespace Engine
