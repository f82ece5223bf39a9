/*
 * Passes each pickup step on to the owner of the state it changes: the level's controlled ball or
 * the player record.
 */
#include "game/level_objects/pickup_support.h"

#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/player_data/user_data_controller.h"

namespace GamePlay::Item {

using UserDataModel::UserDataController;

void PickupSupport::StopControlledBall() {
    GamePlayController* level = GamePlayController::Instance();
    // Either the level or its controlled ball may be absent; then there is nothing to stop.
    if (Characters::CharacterController* ball = level ? level->controlCharacter.Get() : nullptr) ball->CancelAllMove();
}

void PickupSupport::AddLife(int64_t value) { UserDataController::UpdateLife(value); }

void PickupSupport::AddMagnetTime(int64_t seconds) { UserDataController::UpdateMagnetDuration(seconds); }

}  // namespace GamePlay::Item
