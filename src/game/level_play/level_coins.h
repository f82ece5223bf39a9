#pragma once
// LevelCoins: the coins picked up in the current level run. They reach the player's coins only when the
// level is won (or skipped); a lost, restarted or abandoned level forfeits them. The total belongs to the
// level scene: a small object of that scene, made with the first coin, holds it, so every load of a scene
// starts over at 0. Whoever shows the coins (the floating "+N", the HUD) listens to `collected`.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace GamePlay {

class LevelCoins : public Engine::Component {
public:
    // The coins of this level run so far; 0 before the first coin of the scene.
    static int64_t Total();
    // Adds value to the level's total, then raises `collected`.
    static void Collect(int64_t value, Engine::Vec3 position);
    // A coin was taken: its value and where it was (world position). Total() already includes it.
    static Engine::Event<int64_t, Engine::Vec3>& collected();

    std::string TypeName() const override { return "LevelCoins"; }

private:
    static LevelCoins& OfActiveScene();

    int64_t _total = 0;
    static inline Engine::Ref<LevelCoins> _current;
};

}  // namespace GamePlay
