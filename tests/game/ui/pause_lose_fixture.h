#pragma once
// Shared set-up of the pause and lose popup tests: the level popups fixture scene (a small level with its
// controller, sound manager, counters and both popups from their templates), empty stand-ins for the scenes
// the popups leave to, and the desktop ads service with a chosen viewer.
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/settings.h"
#include "engine/ui/button.h"
#include "game/level_play/game_play_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/coin_collector.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/lose_popup.h"
#include "game/ui/pause_popup.h"
#include "support/recording_analytics.h"
#include "support/scoped_ads_sdk.h"
#include "ui_game_fixture.h"

namespace UITest {

class LevelPopupsTest : public GameUITest {
protected:
    // Scenes a popup may leave to; each is an empty stand-in so the test sees which one was asked for.
    static constexpr const char* LEFT_TO[] = {"Menu", "Level 2", "Level 3", "Level 5"};
    // A whole rewarded ad of the fast test options and its report, or an interstitial and its close.
    static constexpr float AD_SECONDS = 2.0f;

    void SetUp() override {
        GameUITest::SetUp();
        Engine::Audio::UseNullBackend();
        Engine::SceneLoader::Install();
        for (const char* name : LEFT_TO) Engine::SceneManager::RegisterBuilder(name, [](Engine::Scene&) {});
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("level_popups_fixture")) << Engine::SceneManager::LastError();
        Frames(1);
        level = GamePlay::GamePlayController::Instance();
        popups = UIController::GamePlayPopupController::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(popups, nullptr);
        ASSERT_NE(popups->pausePopup.Get(), nullptr);
        ASSERT_NE(popups->losePopup.Get(), nullptr);
    }
    void TearDown() override {
        for (const char* name : LEFT_TO) Engine::SceneManager::UnregisterBuilder(name);
        GameUITest::TearDown();
        ads.reset();
        Engine::Settings::Discard();
    }

    // The ads service with this viewer, started and with its ads loaded.
    void StartAds(Engine::AdViewerPolicy policy) {
        ads.emplace(TestSupport::FastAdsOptions(policy));
        Engine::GameObject::Create("Services")->AddComponent<Vantor::Services::Ad::AdManager>();
        Frames(3);
    }

    // The level stopped as the controller stops it for a popup: state, time scale 0, tweens and routines.
    void StopLevel(GamePlay::GameState state) {
        level->SetGameState(state);
        level->LogicalPause();
    }

    std::string SceneName() const { return Engine::SceneManager::ActiveScene().name(); }
    static bool Active(const Vantor::PopUpController::BasePopup* popup) {
        return popup && popup->gameObject().activeSelf();
    }

    UIController::Popup::LosePopup& lose() { return *popups->losePopup.Get(); }
    UIController::Popup::PausePopup& pause() { return *popups->pausePopup.Get(); }

    GamePlay::GamePlayController* level = nullptr;
    UIController::GamePlayPopupController* popups = nullptr;
    std::optional<TestSupport::ScopedAdsSdk> ads;
};

}  // namespace UITest
