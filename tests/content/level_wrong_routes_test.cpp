// The obvious wrong move a player might try in a level ends as designed: the ball is stopped where the level
// means it to be, nothing is won, lost or killed, and the level is still in play (blocked, not broken).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content_run_fixture.h"
#include "level_files.h"
#include "game/characters/character_controller.h"
#include "game/characters/character_health_point.h"
#include "game/level_play/game_play_controller.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t MAX_FRAMES = 60 * 60;

struct WrongRoute {
    int level;
    const char* script;   // in content/levels/solutions/wrong_routes/
    const char* ball;     // the ball the script ends steering
    float stoppedBefore;  // the x it never reaches: the face of what blocks it
    float heading = 1;    // +1: the ball heads right, towards larger x; -1: left
};

class LevelWrongRouteTest : public TestSupport::ContentRunTest, public ::testing::WithParamInterface<WrongRoute> {};

TEST_P(LevelWrongRouteTest, IsBlockedWithTheLevelStillInPlay) {
    const WrongRoute& route = GetParam();
    const fs::path script = TestSupport::LevelsDir() / "solutions" / "wrong_routes" / route.script;
    ASSERT_TRUE(fs::is_regular_file(script)) << script;
    const std::string scene = TestSupport::LevelSceneName(route.level);
    int deaths = 0;
    auto& onDeath = GamePlay::Characters::CharacterHealthPoint::onAnyDeath();
    const auto listener = onDeath.AddListener([&](GamePlay::Characters::CharacterController*) { ++deaths; });
    EXPECT_EQ(PlayScript(script, scene, MAX_FRAMES), "") << route.script;
    onDeath.RemoveListener(listener);
    EXPECT_EQ(deaths, 0) << "a ball died on the way";

    auto* controller = GamePlay::GamePlayController::Instance();
    ASSERT_NE(controller, nullptr) << "the level is gone";
    EXPECT_EQ(controller->gameState(), GamePlay::GameState::Playing);
    const std::string level = std::to_string(route.level);
    EXPECT_FALSE(Logged("Lv_" + level + "_W")) << scene << " was won";
    EXPECT_FALSE(Logged("Lv_" + level + "_L")) << scene << " was lost";

    auto* ball = controller->controlCharacter.Get();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->gameObject().tag, route.ball);
    // The ball's leading edge, measured along its heading, stays short of the face.
    const float leadingEdge = ball->transform().position().x + 0.5f * route.heading;
    EXPECT_LT(leadingEdge * route.heading, route.stoppedBefore * route.heading)
        << route.ball << " got past what should stop it";
}

const WrongRoute ROUTES[] = {
    {1, "level_1_red_alone.script", "Red", -6.6f, -1},           // Red's gatehouse barrier
    {2, "level_2_blue_without_the_plate.script", "Blue", 2.2f},  // the tunnel's barrier
    {5, "level_5_red_without_the_plate.script", "Red", -3.9f},   // the portal gatehouse's barrier
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelWrongRouteTest, ::testing::ValuesIn(ROUTES),
                         [](const ::testing::TestParamInfo<WrongRoute>& info) {
                             std::string name = info.param.script;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

}  // namespace
