#pragma once
// Where the HUD and the level meet: key icons fly from a key in the level to their place on screen, and from
// there into a cage's lock. An element of a UI canvas is placed through the main camera (the point of the
// world it covers on screen); an object outside any canvas is simply in the world.
#include "engine/core/math.h"

namespace Engine {
class GameObject;
}

namespace GamePlay::HudPoint {

// The point of the world where `object`'s origin shows.
Engine::Vec3 WorldPositionOf(Engine::GameObject& object);
// Moves `object` so that its origin shows where the world point `world` does; its local depth is kept.
void PlaceAtWorldPoint(Engine::GameObject& object, Engine::Vec3 world);

}  // namespace GamePlay::HudPoint
