#pragma once
// Test bench for the terrain specials and the hazards: the ball bench with the content loader, so each object
// is placed from its shipped template (collider, relay, sound player and clips as a level gets them), and
// helpers that step game time (to chosen moments, or until a ball dies) and read what a sound player is
// playing.
#include <cmath>
#include <string>

#include "engine/content/scene_loader.h"
#include "game/level_play/ball_world.h"

namespace TerrainTest {

using namespace BallTest;

class TerrainWorld : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
        MakeLevelController();
    }
    // The template's root, at the origin, and its component T.
    template <class T>
    T* Place(const std::string& prefab) {
        GameObject* root = Engine::SceneLoader::InstantiatePrefab(prefab, nullptr);
        EXPECT_NE(root, nullptr) << prefab;
        return root ? root->GetComponent<T>() : nullptr;
    }
    // ... with its root moved to `at`.
    template <class T>
    T* PlaceAt(const std::string& prefab, Vec2 at) {
        T* placed = Place<T>(prefab);
        if (placed) placed->transform().SetPosition(Vec3(at, 0));
        return placed;
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // Steps game time to `t` seconds after the first frame, in whole frames of 1/60 s.
    void At(float t) {
        const int target = int(std::lround(t * 60));
        Frames(target - _frame);
        _frame = target;
    }
    // Steps frame by frame up to `t`; true as soon as the ball is dead (before the level can revive it), with
    // its velocity at that moment in `hitVelocity`.
    bool DiesBy(const Ball& b, float t) {
        while (_frame < int(std::lround(t * 60))) {
            Frames(1);
            ++_frame;
            if (b.health->IsDie()) {
                hitVelocity = b.body->velocity();
                return true;
            }
        }
        return false;
    }
    // The name of the clip a player is playing now, or "" when it is silent.
    static std::string Playing(Sound::SimpleAudio* audio) {
        if (!audio || !audio->Source() || !audio->Source()->isPlaying()) return "";
        auto clip = audio->CurrentClip();
        return clip ? clip->name() : "";
    }

    int _frame = 0;  // frames stepped by At and DiesBy
    Vec2 hitVelocity;
};

}  // namespace TerrainTest
