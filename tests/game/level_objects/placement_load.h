#pragma once
// A level made in a test of a few placed objects and loaded under a shipped level's file name: what its load
// says when a placement is broken (file, object and field), or "" when it loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/level_play/ball_world.h"

namespace BallTest {

class PlacementLoadTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
    }
    std::string LoadLevelError(const nlohmann::json& objects, const std::string& file) {
        const nlohmann::json doc = {{"objects", objects}};
        try {
            Engine::SceneLoader::LoadJson(doc, file, Engine::SceneManager::ActiveScene());
        } catch (const Engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

inline nlohmann::json Placed(const std::string& prefab, const std::string& name,
                             nlohmann::json overrides = nlohmann::json::object()) {
    return {{"prefab", prefab}, {"name", name}, {"overrides", std::move(overrides)}};
}

}  // namespace BallTest
