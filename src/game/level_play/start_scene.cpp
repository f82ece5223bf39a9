/*
 * Boots the game in a fixed order: frame rate, player data, then the menu, so the load call
 * returns before the menu is requested.
 */
#include "game/level_play/start_scene.h"

#include "engine/content/component_registry.h"
#include "engine/core/time.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"

namespace GamePlay {

void StartScene::Start() {
    Engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    UserDataModel::UserDataController::LoadUserData();
    LoadSceneController::LoadMenu();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::StartScene, "StartScene") {}
