#pragma once
// Test bench for the terrain specials: the ball bench with the content loader, so each object is placed from
// its shipped template (collider, relay, sound player and clips as a level gets them), and helpers that step
// game time and read what a sound player is playing.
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
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // The name of the clip a player is playing now, or "" when it is silent.
    static std::string Playing(Sound::SimpleAudio* audio) {
        if (!audio || !audio->Source() || !audio->Source()->isPlaying()) return "";
        auto clip = audio->CurrentClip();
        return clip ? clip->name() : "";
    }
};

}  // namespace TerrainTest
