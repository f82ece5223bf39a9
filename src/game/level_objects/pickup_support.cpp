#include "game/level_objects/pickup_support.h"

#include <spdlog/spdlog.h>

#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/life_controller.h"
#include "game/ui/magnetic_controller.h"

namespace GamePlay::Item {

using UserDataModel::UserDataController;

void PickupSupport::StopControlledBall() {
    GamePlayController* level = GamePlayController::Instance();
    if (Characters::CharacterController* ball = level ? level->controlCharacter.Get() : nullptr) ball->CancelAllMove();
}

void PickupSupport::AddLife(int64_t value) {
    if (UIController::LifeController* lives = UIController::LifeController::Instance()) {
        lives->Addlife(value);
        return;
    }
    spdlog::warn("No life counter in this level: {} lives are stored without being shown", value);
    UserDataController::UpdateLife(value);
}

void PickupSupport::AddMagnetTime(int64_t seconds) {
    UserDataController::UpdateMagnetDuration(seconds);
    if (UIController::MagneticController* magnet = UIController::MagneticController::Instance()) {
        magnet->ActiveMagnetic();
        return;
    }
    spdlog::warn("No magnet counter in this level: {} magnet seconds are stored for the next level", seconds);
}

}  // namespace GamePlay::Item
