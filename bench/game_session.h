#pragma once
// The game as a headless run starts it, for benchmarks: a throw-away data folder (save store, analytics log),
// no window, silent audio, ads watched to the end, the content loader installed; torn down with the session.
#include <algorithm>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/app/application.h"
#include "engine/async/main_thread.h"
#include "engine/audio/audio.h"
#include "engine/content/scene_loader.h"
#include "engine/core/lifecycle.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads/ads_sdk.h"
#include "engine/services/analytics_service.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/storage/key_value_store.h"
#include "engine/tween/tweens.h"
#include "game/player_data/user_data_controller.h"

namespace BenchSupport {

class GameSession {
public:
    explicit GameSession(const std::string& name, Engine::GraphicsMode mode = Engine::GraphicsMode::Null()) {
        Engine::Application::ResetForTests();
        Engine::Application::SetHeadless(true);
        Engine::Application::SetHeadlessFrameTime(1.0f / 60.0f);
        Engine::MainThread::MarkCurrentAsMain();
        _dir = std::filesystem::temp_directory_path() / ("twinroll-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        Engine::Paths::SetDataDir(_dir);
        Engine::Storage::OpenMain(_dir / "save.db");
        Engine::Analytics::Set(std::make_shared<Engine::JsonLinesAnalytics>(_dir / "analytics.jsonl"));
        Engine::Input::Install(false);
        Engine::Graphics::Init(mode);
        Engine::Ads::ConfigureDesktop(Engine::AdViewerPolicy::Watch, false);
        Engine::Audio::UseNullBackend();
        Engine::SceneLoader::Install();
        UserDataModel::UserDataController::UnloadUserData();
    }
    ~GameSession() {
        Engine::SceneManager::Shutdown();
        Engine::Tweens::KillAll();
        Engine::Ads::Shutdown();
        Engine::Graphics::Shutdown();
        Engine::Storage::CloseMain();
        Engine::Application::ResetForTests();
        UserDataModel::UserDataController::UnloadUserData();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Steps frames until the scene of that name shows, at most maxFrames; whether it does.
    static bool ReachScene(const std::string& name, int maxFrames) {
        for (int i = 0; i < maxFrames && Engine::SceneManager::ActiveScene().name() != name; ++i)
            Engine::Application::StepFrames(1);
        return Engine::SceneManager::ActiveScene().name() == name;
    }

    // Every level by its file name (content/levels/level_N.json), in order.
    static std::vector<std::string> Levels() {
        std::vector<int> numbers;
        for (const auto& entry : std::filesystem::directory_iterator(Engine::Paths::Content("levels"))) {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() == ".json" && stem.rfind("level_", 0) == 0) {
                try {
                    numbers.push_back(std::stoi(stem.substr(6)));
                } catch (...) {
                }
            }
        }
        std::sort(numbers.begin(), numbers.end());
        std::vector<std::string> names;
        for (int n : numbers) names.push_back("Level " + std::to_string(n));
        return names;
    }
    // The level with the most live components once loaded (the busiest to run and to draw).
    static std::string BusiestLevel() {
        std::string busiest;
        size_t most = 0;
        for (const auto& level : Levels()) {
            UserDataModel::UserDataController::LoadUserData();
            if (!Engine::SceneManager::LoadSceneNow(level)) continue;
            Engine::Application::StepFrames(1);
            const size_t count = Engine::Lifecycle::LiveComponentCount();
            if (count > most) most = count, busiest = level;
        }
        return busiest;
    }

private:
    std::filesystem::path _dir;
};

}  // namespace BenchSupport
