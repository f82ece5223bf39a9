#include "game/level_play/load_scene_controller.h"

#include <spdlog/spdlog.h>

#include "engine/scene/scene_manager.h"

namespace GamePlay {

namespace {
LoadSceneController::MoreLevelsNotice& Notice() {
    static LoadSceneController::MoreLevelsNotice notice;
    return notice;
}
}  // namespace

void LoadSceneController::SetMoreLevelsNotice(MoreLevelsNotice notice) { Notice() = std::move(notice); }

void LoadSceneController::LoadMenu() { Engine::SceneManager::LoadScene(MENU_SCENE); }

void LoadSceneController::LoadLevel(int level) {
    const std::string name = LevelSceneName(level);
    if (Engine::SceneManager::HasScene(name)) {
        Engine::SceneManager::LoadScene(name);
        return;
    }
    // Past the last level that ships (or a record unlocked beyond it): the player is told in the menu, and
    // taken there from anywhere else, instead of the button doing nothing.
    spdlog::warn("LoadSceneController: there is no scene '{}' yet", name);
    if (const MoreLevelsNotice& notice = Notice()) {
        notice(MORE_LEVELS_TITLE, MORE_LEVELS_TEXT);
    } else {
        LoadMenu();
    }
}

std::string LoadSceneController::LevelSceneName(int level) { return "Level " + std::to_string(level); }

}  // namespace GamePlay
