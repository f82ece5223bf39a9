#pragma once
// A level made in a test of a few placed objects and loaded under a shipped level's file name: what its load
// says when a placement is broken (file, object and field), or "" when it loads; and the check of a whole
// table of such placements.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/level_play/ball_world.h"

namespace BallTest {

// A row of a broken-placement table: a placement and the pieces its load's message must hold (none: it loads).
struct PlacementCase {
    nlohmann::json placed;
    std::vector<std::string> expected;
};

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
    // The load's message for a level of this test holding `placed`; "" when it loads.
    virtual std::string LoadError(const nlohmann::json& placed) = 0;
    // A case without expected pieces loads; every other fails with one line holding each of its pieces.
    void ExpectLoadErrors(std::span<const PlacementCase> cases) {
        for (const PlacementCase& c : cases) {
            const std::string error = LoadError(c.placed);
            if (c.expected.empty()) {
                EXPECT_EQ(error, "") << c.placed.dump();
                continue;
            }
            EXPECT_FALSE(error.empty()) << c.placed.dump();
            for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
};

inline nlohmann::json Placed(const std::string& prefab, const std::string& name,
                             nlohmann::json overrides = nlohmann::json::object()) {
    return {{"prefab", prefab}, {"name", name}, {"overrides", std::move(overrides)}};
}

}  // namespace BallTest
