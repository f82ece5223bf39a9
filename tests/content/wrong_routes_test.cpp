// The wrong route of a level with moving hazards, guns or lasers — the one a player would try first — ends as
// designed: the level's hazard kills the ball once, it comes back at its checkpoint for exactly one life, and
// the level is neither won nor lost. Each route lives beside the level's solution as level_N.wrong.script and
// checks the life count itself; this plays every one that ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_run_fixture.h"
#include "engine/scene/scene_manager.h"
#include "level_files.h"

namespace {

namespace fs = std::filesystem;

// Plenty for a route that dies within its first half minute.
constexpr int64_t MAX_ROUTE_FRAMES = 60 * 90;

fs::path WrongRoute(int level) {
    return TestSupport::LevelsDir() / "solutions" / ("level_" + std::to_string(level) + ".wrong.script");
}

std::vector<int> LevelsWithAWrongRoute() {
    std::vector<int> levels;
    for (int level : TestSupport::LevelNumbers()) {
        if (fs::is_regular_file(WrongRoute(level))) levels.push_back(level);
    }
    return levels;
}

class WrongRouteTest : public TestSupport::ContentRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(WrongRouteTest, DiesToTheLevelsHazardOnceAndCostsOneLife) {
    const int level = GetParam();
    const std::string failure = PlayScript(WrongRoute(level), TestSupport::LevelSceneName(level), MAX_ROUTE_FRAMES);
    EXPECT_EQ(failure, "") << WrongRoute(level).filename();
    EXPECT_FALSE(Logged("Lv_" + std::to_string(level) + "_W")) << "the wrong route must not win";
    EXPECT_FALSE(Engine::SceneManager::LastErrorWasContent()) << Engine::SceneManager::LastError();
}

// Every level from the first with moving hazards on has a wrong route.
TEST(WrongRouteFilesTest, EveryLevelFromNineOnHasOne) {
    for (int level : TestSupport::LevelNumbers()) {
        if (level >= 9) {
            EXPECT_TRUE(fs::is_regular_file(WrongRoute(level))) << "no " << WrongRoute(level);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WrongRouteTest, ::testing::ValuesIn(LevelsWithAWrongRoute()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WrongRouteTest);

}  // namespace
