#pragma once
// Set-up of the menu tests: the real "Menu" scene from content on a throw-away record, the desktop ads SDK
// with a chosen viewer policy behind a persistent ad manager, and empty level scenes to start.
#include <optional>
#include <string>

#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads/ads_sdk.h"
#include "engine/ui/button.h"
#include "game/services/ad_manager.h"
#include "game/services/net_work_helper.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/menu_scene.h"
#include "support/scoped_ads_sdk.h"
#include "ui_game_fixture.h"

namespace UITest {

class MenuTest : public GameUITest {
protected:
    static constexpr int LEVELS = 12;
    // The free ad of the fast options lasts 1 s; its result arrives within a few frames after.
    static constexpr float AD_TIME = 1.6f;

    void SetUp() override {
        GameUITest::SetUp();
        Engine::SceneLoader::Install();
        for (int n = 1; n <= LEVELS; ++n) {
            Engine::SceneManager::RegisterBuilder("Level " + std::to_string(n), [](Engine::Scene&) {});
        }
        UIController::MenuScene::firstTime = false;
    }
    void TearDown() override {
        sdk.reset();
        for (int n = 1; n <= LEVELS; ++n) Engine::SceneManager::UnregisterBuilder("Level " + std::to_string(n));
        Vantor::Services::Ad::NetWorkHelper::SetMenuNoticeHook({});
        GameUITest::TearDown();
    }

    // Loads the menu; its entry sequence runs on the first frame. Ads start loading with the given viewer.
    void OpenMenu(Engine::AdViewerPolicy policy = Engine::AdViewerPolicy::Watch, bool firstFrame = true) {
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Menu")) << Engine::SceneManager::LastError();
        sdk.emplace(TestSupport::FastAdsOptions(policy));
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        services->AddComponent<Vantor::Services::Ad::AdManager>();
        Engine::SceneManager::MarkPersistent(*services);
        menu = UIController::MenuScene::Instance();
        popups = UIController::MenuPopupController::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(popups, nullptr);
        if (firstFrame) Frames(3);  // the entry, and the ad manager's first loads
    }

    std::string Scene() const { return Engine::SceneManager::ActiveScene().name(); }

    // A tap on a button where the player sees it.
    void Tap(Engine::Button& button) {
        auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
        rect->ApplyLayout();
        const Engine::Vec2 at = rect->ScreenCenter();
        Engine::Input::SimulatePointerDown(0, at);
        Frames(1);
        Engine::Input::SimulatePointerUp(0, at);
        Frames(1);
    }

    std::optional<TestSupport::ScopedAdsSdk> sdk;
    UIController::MenuScene* menu = nullptr;
    UIController::MenuPopupController* popups = nullptr;
};

}  // namespace UITest
