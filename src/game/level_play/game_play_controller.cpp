#include "game/level_play/game_play_controller.h"

#include <spdlog/spdlog.h>

namespace GamePlay {

void GamePlayController::CharacterDie() {
    ++_deathCount;
    spdlog::info("GamePlayController: a ball died ({} so far)", _deathCount);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::GamePlayController, "GamePlayController") {}
