#include "game/level_play/game_play_controller.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_play/character_controller.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

int32_t GamePlayController::LevelFromSceneName(const std::string& sceneName) {
    static const std::string PREFIX = "Level ";
    std::string digits = sceneName;
    for (size_t at = digits.find(PREFIX); at != std::string::npos; at = digits.find(PREFIX, at)) {
        digits.erase(at, PREFIX.size());
    }
    const size_t first = digits.find_first_not_of(" \t");
    const size_t last = digits.find_last_not_of(" \t");
    if (first == std::string::npos) return 0;
    const char* begin = digits.data() + first;
    const char* end = digits.data() + last + 1;
    int32_t number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end) return 0;
    return number;
}

void GamePlayController::Awake() {
    if (!RegisterInstance()) return;
    const Engine::Scene* scene = gameObject().scene();
    const std::string& name = scene ? scene->name() : Engine::SceneManager::ActiveScene().name();
    level = LevelFromSceneName(name);
}

void GamePlayController::CharacterDie() {
    ++_deathCount;
    spdlog::info("GamePlayController: a ball died ({} so far)", _deathCount);
}

void GamePlayController::OpenGate(const std::string& playerTag) {
    if (playerTag == TagManager::RED) {
        _isRedGateOpen = true;
    } else if (playerTag == TagManager::BLUE) {
        _isBlueGateOpen = true;
    } else {
        return;
    }
    spdlog::info("GamePlayController: the {} gate is open", playerTag);
    if (_isRedGateOpen && _isBlueGateOpen) spdlog::info("GamePlayController: both gates are open, level {} is won", level);
}

void GamePlayController::CloseGate(const std::string& playerTag) {
    if (playerTag == TagManager::RED) {
        _isRedGateOpen = false;
    } else if (playerTag == TagManager::BLUE) {
        _isBlueGateOpen = false;
    } else {
        return;
    }
    spdlog::info("GamePlayController: the {} gate is closed", playerTag);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::GamePlayController, "GamePlayController") {
    using GamePlay::GamePlayController;
    r.Field("controlCharacter", &GamePlayController::controlCharacter)
        .Field("red", &GamePlayController::red)
        .Field("blue", &GamePlayController::blue);
}
