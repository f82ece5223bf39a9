// Every level that ships is playable: its file loads without content errors and holds what a level needs (the
// two balls, an exit for each of them, the key each exit asks for, coins), and its solution script, played
// headless through the game's script runner on a fresh record, wins it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
#include "engine/core/time.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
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
#include "level_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A solution gets this much game time before the run is cut off (its own goals time out much sooner).
constexpr int64_t MAX_SOLUTION_FRAMES = 60 * 240;
// The game time a solution may take to win, at the headless 60 frames a second.
constexpr int64_t MAX_WINNING_FRAMES = 60 * 90;

using TestSupport::LevelNumbers;
using TestSupport::LevelsDir;
std::string SceneName(int level) { return TestSupport::LevelSceneName(level); }
fs::path SolutionFile(int level) { return TestSupport::LevelSolution(level); }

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

    // Coins reward exploring without turning the level into a trail of them.
    const size_t coins = All<GamePlay::Item::Coin>().size();
    EXPECT_GE(coins, 4u) << SceneName(level) << " has too few coins";
    EXPECT_LE(coins, 12u) << SceneName(level) << " has too many coins";
}

TEST_P(LevelContentTest, SolutionWinsTheLevel) {
    const int level = GetParam();
    const fs::path solution = SolutionFile(level);
    ASSERT_TRUE(fs::is_regular_file(solution)) << SceneName(level) << " has no solution: " << solution;

    const int64_t start = Engine::Time::frameCount();
    const std::string failure = PlayScript(solution, SceneName(level), MAX_SOLUTION_FRAMES);
    EXPECT_EQ(failure, "") << solution.filename();
    EXPECT_TRUE(Logged("Lv_" + std::to_string(level) + "_W")) << SceneName(level) << " was not won";
    // The solution shows the way through: no ball dies on it (a death it wins anyway is a hazard that the
    // intended route cannot pass fairly).
    if (auto* controller = GamePlay::GamePlayController::Instance()) {
        EXPECT_EQ(controller->deathCount(), 0) << solution.filename() << " loses a ball on the way";
    } else {
        ADD_FAILURE() << SceneName(level) << " has no level controller at the end of its solution";
    }
    // A solution is a short walk through the level: at most a minute and a half of play.
    EXPECT_LE(Engine::Time::frameCount() - start, MAX_WINNING_FRAMES) << solution.filename() << " takes too long";
    EXPECT_FALSE(Engine::SceneManager::LastErrorWasContent()) << Engine::SceneManager::LastError();
}

// One press of a key or finger as the solution made it: the frames it went down and came up on, and the lines
// that say so (a finger's moves in between go with it).
struct Press {
    int64_t down = 0;
    int64_t up = 0;
    std::vector<std::pair<int64_t, std::string>> lines;  // frame, action
};

// The presses of a recording ("frame N key down Right" ...), in the order they began. A key let go and
// pressed again on the next frame (a script handing one hold to the next step) is one press, as a thumb
// would keep it.
std::vector<Press> ReadPresses(const std::string& recording) {
    std::vector<Press> presses;
    std::map<std::string, size_t> open;  // "key Right" / "pointer 0" -> its press
    std::map<std::string, size_t> last;  // the source's last finished press
    std::istringstream in(recording);
    std::string line;
    static const std::regex event(R"(frame (\d+) (key|pointer|gamepad) (down|up|move|cancel) (\S+)(.*))");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, event)) continue;
        const int64_t frame = std::stoll(m[1]);
        const std::string source = m[2].str() + " " + m[4].str();
        const std::string action = line.substr(line.find(' ', 6) + 1);
        if (m[3] == "down") {
            auto previous = last.find(source);
            if (previous != last.end() && presses[previous->second].up + 1 >= frame) {
                Press& held = presses[previous->second];
                held.lines.pop_back();  // its release
                open[source] = previous->second;
                continue;
            }
            open[source] = presses.size();
            presses.push_back({frame, frame, {{frame, action}}});
            continue;
        }
        auto it = open.find(source);
        if (it == open.end()) continue;
        Press& press = presses[it->second];
        press.lines.push_back({frame, action});
        if (m[3] != "move") {
            press.up = frame;
            last[source] = it->second;
            open.erase(it);
        }
    }
    return presses;
}

// The presses as a script, each moved whole by its shift, then the wait for the level's win. No press moves
// before the solution's first one: that is when the level first takes input.
std::string ShiftedScript(const std::vector<Press>& presses, const std::vector<int>& shifts, int level) {
    std::vector<std::pair<int64_t, std::string>> lines;
    const int64_t first = presses.front().down;
    for (size_t i = 0; i < presses.size(); ++i) {
        const int64_t shift = std::max<int64_t>(shifts[i], first - presses[i].down);
        for (const auto& [frame, action] : presses[i].lines) lines.push_back({frame + shift, action});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string script;
    for (const auto& [frame, action] : lines) script += "frame " + std::to_string(frame) + " " + action + "\n";
    return script + "wait for analytics \"Lv_" + std::to_string(level) + "_W\" within 30s\n";
}

TEST_P(LevelContentTest, SolutionStillWinsWithItsInputsThreeFramesEarlyOrLate) {
    const int level = GetParam();
    // The solution once, with every input it makes written down frame by frame.
    std::ostringstream recording;
    Engine::InputRecorder recorder;
    recorder.SetRecordSimulated(true);
    recorder.Start(recording);
    ASSERT_EQ(PlayScript(SolutionFile(level), SceneName(level), MAX_SOLUTION_FRAMES), "");
    recorder.Stop();
    const std::vector<Press> presses = ReadPresses(recording.str());
    ASSERT_FALSE(presses.empty()) << "the solution pressed nothing";

    // Every press early, every press late, and every other press early and the rest late (so the time between
    // two presses grows or shrinks by six frames): a player's thumb is never frame-perfect.
    struct Variant {
        const char* name;
        int even, odd;
    };
    const Variant variants[] = {{"as recorded", 0, 0},
                                {"3 frames early", -3, -3},
                                {"3 frames late", 3, 3},
                                {"early, late, early...", -3, 3},
                                {"late, early, late...", 3, -3}};
    TestSupport::TempDir dir;
    for (const Variant& v : variants) {
        std::vector<int> shifts;
        for (size_t i = 0; i < presses.size(); ++i) shifts.push_back(i % 2 == 0 ? v.even : v.odd);
        StartAfresh();
        const fs::path script = dir.Write("shifted.script", ShiftedScript(presses, shifts, level));
        const bool won = PlayScript(script, SceneName(level), MAX_SOLUTION_FRAMES).empty();
        EXPECT_TRUE(won) << SceneName(level) << " is lost with the solution's presses " << v.name;
        // ...and wins it as cleanly: three frames either way do not put a ball into a hazard.
        const auto* controller = GamePlay::GamePlayController::Instance();
        EXPECT_TRUE(controller && controller->deathCount() == 0)
            << SceneName(level) << " loses a ball with the solution's presses " << v.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::ValuesIn(LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelContentTest);

}  // namespace
