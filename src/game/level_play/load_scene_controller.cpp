#include "game/level_play/load_scene_controller.h"

#include "engine/scene/scene_manager.h"

namespace GamePlay {

void LoadSceneController::LoadMenu() { Engine::SceneManager::LoadScene(MENU_SCENE); }

void LoadSceneController::LoadLevel(int level) { Engine::SceneManager::LoadScene(LevelSceneName(level)); }

std::string LoadSceneController::LevelSceneName(int level) { return "Level " + std::to_string(level); }

}  // namespace GamePlay
