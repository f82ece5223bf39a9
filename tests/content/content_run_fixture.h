#pragma once
// A whole game in the test process, the way a headless run plays it: its own data folder (save store,
// settings, analytics log), silent audio, scripted input only, the content loader installed, and the desktop
// ads stand-in watching every ad to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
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
#include "engine/services/ads/ads_sdk.h"
#include "engine/services/analytics_service.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/settings.h"
#include "game/config/config.h"
#include "game/player_data/user_data_controller.h"
#include "game/script/script_run.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace TestSupport {

// A fresh game per test: its own data folder (save store, settings, analytics log), silent audio, scripted
// input only, the content loader installed.
class ContentRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Physics2D::ResetForTests();
        Engine::Paths::SetDataDir(_dir->path());
        Engine::Storage::OpenMain(_dir->path() / "save.db");
        Engine::Audio::UseNullBackend();
        Engine::Random::Seed(1);
        _previousAnalytics = Engine::Analytics::Set(std::make_shared<Engine::JsonLinesAnalytics>(AnalyticsLog()));
        Engine::Input::Install(false);
        Engine::Input::ResetForTests();
        Engine::ScriptControls::Clear();
        UserDataModel::UserDataController::UnloadUserData();
        GamePlay::Config::ResetToDefaults();
        Engine::SceneLoader::Install();
        Engine::Ads::ConfigureDesktop(Engine::AdViewerPolicy::Watch, false);
    }
    void TearDown() override {
        GamePlay::ScriptRun::Finish();
        EngineTest::TearDown();
        Engine::Ads::Shutdown();
        Engine::Physics2D::ResetForTests();
        Engine::ScriptControls::Clear();
        Engine::Input::ResetForTests();
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Settings::Discard();
        Engine::Storage::CloseMain();
        Engine::Analytics::Set(_previousAnalytics);
        Engine::Paths::SetDataDir({});  // the folder goes with the test; later users get the default again
    }

    // A second game in the same test: everything the last one left (record, settings, scenes) is gone.
    void StartAfresh() {
        ContentRunTest::TearDown();
        _dir = std::make_unique<TestSupport::TempDir>();
        ContentRunTest::SetUp();
    }

    std::filesystem::path AnalyticsLog() const { return _dir->path() / "analytics.jsonl"; }
    bool Logged(const std::string& event) const {
        for (const auto& entry : Engine::ScriptAnalytics::Read(AnalyticsLog(), 0)) {
            if (entry.isEvent && entry.name == event) return true;
        }
        return false;
    }

    // Plays script from the scene `first` until it ends or maxFrames pass; the driver's failure, or empty
    // when the script passed.
    std::string PlayScript(const std::filesystem::path& script, const std::string& first, int64_t maxFrames) {
        std::string error;
        if (!GamePlay::ScriptRun::StartScript(script.string(), {.quitWhenFinished = true, .quitOnFailure = true}, error))
            return error;
        if (!Engine::SceneManager::LoadSceneNow(first)) return Engine::SceneManager::LastError();
        Engine::Application::Run({.maxFrames = maxFrames});
        const Engine::ScriptDriver& driver = GamePlay::ScriptRun::driver();
        const bool passed = driver.outcome() == Engine::ScriptOutcome::Passed;
        std::string failure = driver.failure();
        const int exitCode = GamePlay::ScriptRun::Finish();
        if (passed && exitCode == 0) return "";
        return failure.empty() ? "did not finish" : failure;
    }

    // Every live component of type T in the active scene, inactive objects too: roots in order, each depth
    // first, as GetComponentsInChildren<T>(true) finds them.
    template <class T>
    static std::vector<T*> All() {
        return std::get<0>(AllOf<T>());
    }
    // The same for several kinds in one walk of the scene (some tests ask on every frame).
    template <class... T>
    static std::tuple<std::vector<T*>...> AllOf() {
        std::tuple<std::vector<T*>...> found;
        for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots()) {
            root->Walk([&found](Engine::GameObject& object) {
                for (const auto& component : object.components()) {
                    if (component->IsDestroyed()) continue;
                    (Collect<T>(*component, std::get<std::vector<T*>>(found)), ...);
                }
                return true;
            });
        }
        return found;
    }

private:
    // Whether a component's own class is a T is worked out once per class; only the components that are
    // get cast.
    template <class T>
    static void Collect(Engine::Component& component, std::vector<T*>& out) {
        static std::unordered_map<const std::type_info*, bool> isT;
        auto [known, inserted] = isT.try_emplace(&typeid(component), false);
        if (inserted) known->second = dynamic_cast<T*>(&component) != nullptr;
        if (known->second) out.push_back(dynamic_cast<T*>(&component));
    }

    std::unique_ptr<TestSupport::TempDir> _dir = std::make_unique<TestSupport::TempDir>();
    std::shared_ptr<Engine::IAnalyticsService> _previousAnalytics;
};

}  // namespace TestSupport
