// The level's coin total and its floating "+N" texts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/prefab.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_play/level_coins.h"
#include "game/ui/coin_collector.h"
#include "ui_game_fixture.h"

namespace UITest {
namespace {

using GamePlay::CoinCollector;
using UserDataModel::UserDataController;

// Pays coins into a level and checks the running total, the floating labels and the player's
// stored coins. SetUp registers a builder and loads its scene, so each load brings a new collector
// with an empty label container. The helpers look up the current collector on every call, which
// keeps them usable after a reload.
class CoinCollectorTest : public GameUITest {
protected:
    // A level scene with its collector, as every load of the level makes it.
    static void BuildLevel(Engine::Scene&) {
        Engine::GameObject* root = Engine::GameObject::Create("Collector");
        auto* collector = root->AddComponent<CoinCollector>();
        Engine::GameObject* labels = Engine::GameObject::Create("Labels", root);
        collector->collectContainer = labels->SelfRef();
        // The label has nothing but a default text renderer, so the wording and position checked
        // below come from the collector.
        collector->collectPrefab = Engine::Prefab::FromFactory([](Engine::GameObject* parent) {
            Engine::GameObject* o = Engine::GameObject::Create("Amount", parent);
            o->AddComponent<Engine::TextRenderer>();
            return o;
        });
    }
    void SetUp() override {
        GameUITest::SetUp();
        Engine::SceneManager::RegisterBuilder("Level 7", BuildLevel);
        // Asserted because Collector() dereferences the instance without a check.
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 7"));
    }
    static CoinCollector& Collector() { return *CoinCollector::Instance(); }
    static std::vector<Engine::GameObject*> Labels() { return Collector().collectContainer->children(); }
};

TEST_F(CoinCollectorTest, ThreeNewLevelCoinsTotalThreeHundredWithTextsThatRiseFadeAndGo) {
    const Engine::Vec3 spots[] = {{1, 2, 0}, {4, 2.5f, 0}, {7, 1, 0}};
    for (const Engine::Vec3& p : spots) Collector().Collect(GamePlay::Config::COIN_VALUE_IN_GAME, p);
    EXPECT_EQ(Collector().total(), 300);
    ASSERT_EQ(Labels().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* text = Labels()[i]->GetComponent<Engine::TextRenderer>();
        EXPECT_EQ(text->text, "+100");
        EXPECT_EQ(Labels()[i]->transform().position(), spots[i]);
    }
    // Half of the label's time. A coin at y = 2 must now show its text above 2.25 but still short
    // of the full rise.
    Seconds(0.5f);
    for (size_t i = 0; i < 3; ++i) {
        auto* text = Labels()[i]->GetComponent<Engine::TextRenderer>();
        EXPECT_GT(Labels()[i]->transform().position().y, spots[i].y + 0.25f);
        EXPECT_LT(Labels()[i]->transform().position().y, spots[i].y + CoinCollector::FLOAT_HEIGHT);
        EXPECT_LT(text->color.a, 0.5f);
        EXPECT_LT(text->outlineColor.a, 0.5f);  // the outline fades with the letters
    }
    // One second after the pickup the labels have removed themselves from the container.
    Seconds(0.5f);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);  // nothing reaches the player until the level is won
}

TEST_F(CoinCollectorTest, ABeatenLevelsCoinsCountOneAndARestartStartsAtZero) {
    Collector().Collect(1, {0, 0, 0});
    Collector().Collect(1, {1, 0, 0});
    EXPECT_EQ(Collector().total(), 2);
    EXPECT_EQ(Labels()[0]->GetComponent<Engine::TextRenderer>()->text, "+1");

    // Loading the same level again stands for a restart: the two coins are dropped, not carried
    // over or stored.
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 7"));
    EXPECT_EQ(Collector().total(), 0);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);
}

TEST_F(CoinCollectorTest, CoinsCountedByTheLevelShowTheirTextAndATotalNeedsNoCollector) {
    GamePlay::LevelCoins::Collect(100, {3, 1, 0});  // how a coin of the level pays
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0]->GetComponent<Engine::TextRenderer>()->text, "+100");
    EXPECT_EQ(Collector().total(), 100);

    // From here on the total is read through LevelCoins, since this level has no collector for
    // Collector() to return.
    Engine::SceneManager::RegisterBuilder("Level 8", [](Engine::Scene&) {});  // a level without the texts
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 8"));
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 0);
    GamePlay::LevelCoins::Collect(1, {0, 0, 0});
    GamePlay::LevelCoins::Collect(1, {0, 0, 0});
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 2);
    // The total starts again with a load even though no collector is there to be rebuilt.
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 8"));
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 0);
    // This level belongs to this test alone, so its builder is taken out of the shared registry
    // again.
    Engine::SceneManager::UnregisterBuilder("Level 8");
}

}  // namespace
}  // namespace UITest
