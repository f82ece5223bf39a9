#pragma once
// Physics2D: the game's entry point to 2D physics — the settings of the world of the active scene
// (gravity, solver iterations, what queries hit), the 32 named layers and their collision matrix, and the
// ray, shape and overlap queries. The world itself is created when the scene first needs one and stepped at
// the fixed rate from the frame loop's physics phase.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

namespace Engine {

class Collider2D;

class Physics2D {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // Everything except "Ignore Raycast": the mask casts use when none is given.
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);
    static constexpr Vec2 DEFAULT_GRAVITY{0.0f, -9.81f};
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Solver settings used by every step.
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;
    // Whether casts and overlap queries report trigger colliders.
    static inline bool queriesHitTriggers = false;
    // Whether a cast that starts inside a collider reports it (at distance 0, normal against the cast).
    static inline bool queriesStartInColliders = true;
    // When false the frame loop does not step the world; Simulate does.
    static inline bool autoSimulation = true;

    // Gravity of the active scene's world (metres per second squared).
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);

    // Layers: names are a project table (empty names for unused layers): the engine's own (Default,
    // TransparentFX, Ignore Raycast, UI) and the game's from content/physics/layers.json, read on the first
    // lookup of a name (throws ContentError when that file is broken).
    static const std::string& LayerName(int layer);
    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    static void SetLayerName(int layer, const std::string& name);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that `layer` collides with.
    static LayerMask GetLayerCollisionMask(int layer);
    // Restores the engine's and the project's layer names and a matrix where every layer collides with every
    // layer.
    static void ResetLayers();

    // Closest hit along the ray, or an empty hit.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                                LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    // Sweeps a box (angle in degrees) from center along direction; closest hit.
    static RaycastHit2D BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction,
                                float distance = INFINITE_DISTANCE, LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<RaycastHit2D> BoxCastAll(Vec2 center, Vec2 size, float angle, Vec2 direction,
                                                float distance = INFINITE_DISTANCE,
                                                LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = INFINITE_DISTANCE,
                                   LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    // First collider overlapping the area, or null. The pointer is valid until the end of the frame.
    static Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                     LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static Collider2D* OverlapPoint(Vec2 point, LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                                  LayerMask layerMask = DEFAULT_RAYCAST_LAYERS);

    // Steps the active scene's world once by `step` seconds (transforms in, step, poses out, reports).
    static void Simulate(float step);
    // Pushes transforms moved by code into the world now, so queries made before the next step see them.
    static void SyncTransforms();

    // Drops the world and restores layers and settings (tests).
    static void ResetForTests();
};

}  // namespace Engine
