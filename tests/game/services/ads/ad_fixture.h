#pragma once
// Fixture for the ad services: a fresh engine and player record, the desktop ads SDK (installed by each
// test with its own options), the clock frozen, analytics recorded and both notice hooks writing into a
// journal that also collects what the callers' actions and ad results saw, in order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/ad_network_client.h"
#include "game/services/net_work_helper.h"
#include "support/engine_fixture.h"
#include "support/recording_analytics.h"
#include "support/scoped_ads_sdk.h"
#include "support/temp_dir.h"

namespace AdTests {

using Vantor::Services::Ad::AdManager;
using Vantor::Services::Ad::AdNetworkClient;
using Vantor::Services::Ad::NetWorkHelper;

class AdServicesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Storage::OpenMain(_dir.path() / "save.db");
        UserDataModel::UserDataController::LoadUserData();
        GamePlay::Config::ResetToDefaults();
        Engine::Clock::SetFixed(Engine::DateTime(2026, 3, 1, 12));
        NetWorkHelper::SetMenuNoticeHook([this](const std::string& title, const std::string& body) {
            journal.push_back("notice:" + title + "|" + body);
        });
        NetWorkHelper::SetGameNoticeHook([this](const std::string& body) { journal.push_back("notice:" + body); });
    }
    void TearDown() override {
        sdk.reset();  // joins the worker before the engine is torn down
        NetWorkHelper::SetMenuNoticeHook({});
        NetWorkHelper::SetGameNoticeHook({});
        EngineTest::TearDown();
        Engine::Clock::UseSystem();
        GamePlay::Config::ResetToDefaults();
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
    }

    void InstallSdk(const Engine::DesktopAdsOptions& options) { sdk.emplace(options); }

    // The persistent services object with the ad manager, started (its client initialised and, with the
    // fast options, both ads loaded) after a few frames.
    AdManager& StartServices(int frames = 3) {
        services = Engine::GameObject::Create("Services");
        manager = services->AddComponent<AdManager>();
        Frames(frames);
        return *manager;
    }
    AdNetworkClient* Client() const { return dynamic_cast<AdNetworkClient*>(manager->client()); }

    static void ReachLevel(int level) {
        using UserDataModel::UserDataController;
        while (UserDataController::GetCurrentLevel() < level) {
            UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
        }
    }
    static int FramesFor(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    // An ad result callback that writes into the journal and checks it runs on the main thread.
    NetWorkHelper::ResultAction Result() {
        return [this](bool result) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            journal.push_back(result ? "result:true" : "result:false");
        };
    }
    NetWorkHelper::Action Note(std::string entry) {
        return [this, entry] { journal.push_back(entry); };
    }
    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events) n += e.name == name;
        return n;
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    TestSupport::TempDir _dir;
    TestSupport::ScopedRecordingAnalytics analytics;
    std::optional<TestSupport::ScopedAdsSdk> sdk;
    Engine::GameObject* services = nullptr;
    AdManager* manager = nullptr;
    std::vector<std::string> journal;
};

}  // namespace AdTests
