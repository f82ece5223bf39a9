// Every level that ships is playable: its file loads without content errors and holds what a level needs (the
// two balls, an exit for each of them, the key each exit asks for, coins), and its solution script, played
// headless through the game's script runner on a fresh record, wins it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_analytics.h"
#include "engine/script/script_controls.h"
#include "engine/services/analytics_service.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/settings.h"
#include "engine/tween/tweens.h"
#include "game/level_objects/basic_gate.h"
#include "game/level_objects/cage.h"
#include "game/level_objects/coin.h"
#include "game/level_objects/door_key.h"
#include "game/level_objects/gate.h"
#include "game/characters/character_controller.h"
#include "game/config/config.h"
#include "game/level_play/game_play_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/script/game_script_steps.h"
#include "game/script/script_run.h"
#include "content_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// A solution gets this much game time before the run is cut off (its own goals time out much sooner).
constexpr int64_t MAX_SOLUTION_FRAMES = 60 * 240;

// The folder the scene loader reads levels from.
fs::path LevelsDir() { return Engine::Paths::ContentRoot() / "levels"; }

// The numbers of every content/levels/level_N.json, in order.
std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    std::error_code ec;
    static const std::regex name(R"(level_([0-9]+)\.json)");
    for (const auto& entry : fs::directory_iterator(LevelsDir(), ec)) {
        std::smatch m;
        std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(file, m, name)) numbers.push_back(std::stoi(m[1]));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string SceneName(int level) { return "Level " + std::to_string(level); }
fs::path SolutionFile(int level) { return LevelsDir() / "solutions" / ("level_" + std::to_string(level) + ".script"); }

class LevelContentTest : public TestSupport::ContentRunTest, public ::testing::WithParamInterface<int> {};

TEST(LevelFilesTest, LevelsAreNumberedFromOneWithoutGaps) {
    std::vector<int> numbers = LevelNumbers();
    ASSERT_FALSE(numbers.empty()) << "no level files in " << LevelsDir();
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i + 1));
}

TEST_P(LevelContentTest, LoadsWithTheFrameBothBallsAnExitAndAKeyForEachAndCoins) {
    const int level = GetParam();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(SceneName(level))) << Engine::SceneManager::LastError();
    Frames(2);
    ASSERT_FALSE(Engine::SceneManager::LastErrorWasContent()) << Engine::SceneManager::LastError();
    EXPECT_EQ(Engine::SceneManager::ActiveScene().name(), SceneName(level));

    // The file starts with the shared frame, whose controller finds the balls by their ids.
    std::ifstream file(LevelsDir() / ("level_" + std::to_string(level) + ".json"));
    const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("objects") && !doc["objects"].empty());
    EXPECT_EQ(doc["objects"][0].value("prefab", ""), "level_frame");
    EXPECT_EQ(doc["objects"][0].value("id", ""), "frame");

    std::multiset<std::string> balls;
    for (auto* ball : All<GamePlay::Characters::CharacterController>()) balls.insert(ball->gameObject().tag);
    EXPECT_EQ(balls, (std::multiset<std::string>{"Blue", "Red"}));
    auto* controller = GamePlay::GamePlayController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->red && controller->blue) << "the frame's controller did not find the balls \"red\" and \"blue\"";
    EXPECT_EQ(controller->red->gameObject().tag, "Red");
    EXPECT_EQ(controller->blue->gameObject().tag, "Blue");
    EXPECT_EQ(controller->controlCharacter.Get(), controller->blue.Get()) << "Blue starts under control";

    // The camera keeps to the level: its bounds are set and both balls start inside them.
    auto rigs = All<Engine::CameraRig2D>();
    ASSERT_EQ(rigs.size(), 1u);
    const Engine::CameraBounds& bounds = rigs.front()->boundaries;
    ASSERT_TRUE(bounds.useLeft && bounds.useRight && bounds.useBottom);
    for (auto* ball : {controller->red.Get(), controller->blue.Get()}) {
        const float x = ball->transform().position().x;
        EXPECT_TRUE(x > bounds.left && x < bounds.right) << ball->gameObject().tag << " starts outside the camera bounds";
    }

    // Each ball leaves by its own gate, or both by the rescue cage.
    std::multiset<std::string> gates;
    for (auto* gate : All<GamePlay::Door::BasicGate>()) {
        if (!gate->collisionTags.empty()) gates.insert(gate->collisionTags.front());
    }
    for (auto* gate : All<GamePlay::Door::Gate>()) gates.insert(gate->collisionTag);
    const size_t cages = All<GamePlay::Item::Cage>().size();
    if (cages == 0) {
        EXPECT_EQ(gates, (std::multiset<std::string>{"Blue", "Red"})) << "one gate for each ball";
    } else {
        EXPECT_EQ(cages, 1u);
        EXPECT_TRUE(gates.empty()) << "a rescue level's exit is its cage";
    }

    // Gates and cages open only for a ball whose key was found, so both keys must lie in the level.
    std::multiset<std::string> keys;
    for (auto* key : All<GamePlay::Door::DoorKey>()) keys.insert(key->collisionTag);
    EXPECT_EQ(keys, (std::multiset<std::string>{"Blue", "Red"}));

    EXPECT_GE(All<GamePlay::Item::Coin>().size(), 1u);
}

TEST_P(LevelContentTest, SolutionWinsTheLevel) {
    const int level = GetParam();
    const fs::path solution = SolutionFile(level);
    ASSERT_TRUE(fs::is_regular_file(solution)) << SceneName(level) << " has no solution: " << solution;

    const std::string failure = PlayScript(solution, SceneName(level), MAX_SOLUTION_FRAMES);
    EXPECT_EQ(failure, "") << solution.filename();
    EXPECT_TRUE(Logged("Lv_" + std::to_string(level) + "_W")) << SceneName(level) << " was not won";
    EXPECT_FALSE(Engine::SceneManager::LastErrorWasContent()) << Engine::SceneManager::LastError();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::ValuesIn(LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelContentTest);

}  // namespace
