/*
 * Picks a skin in Start, shows it on the token's figures and gives it to the balls on touch,
 * either at once or when the ad reports a reward. trySkinName links these steps: PickSkin's result
 * is stored there, and both OnValueChange and ActiveSkin read it, so the balls get the skin the
 * figures show.
 */
#include "game/level_objects/try_skin.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/pickup_support.h"
#include "game/level_objects/skin_figures.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"

namespace GamePlay::Item {

std::vector<std::string> TrySkin::GetAllSkinName() const {
    std::vector<std::string> names = SkinFigures::AllSkinNames(skeletonRed.Get());
    SkinFigures::RemoveFirst(names, "0");
    return names;
}

std::string TrySkin::PickSkin() const {
    const std::vector<std::string> all = GetAllSkinName();
    const std::vector<std::string>& owned = UserDataModel::UserDataController::GetTotalUnlockSKins();
    // Holds each name the player lacks once, so that a repeated name gets no better odds. From A,
    // B, B, C with A owned it becomes B, C, and each has one chance in two.
    std::vector<std::string> choice;
    for (const std::string& name : all) {
        if (std::find(owned.begin(), owned.end(), name) != owned.end()) continue;
        if (std::find(choice.begin(), choice.end(), name) != choice.end()) continue;
        choice.push_back(name);
    }
    // First fallback: the player owns everything, so any skin will do. If the figure offers no
    // names at all, the configured trySkinName is kept.
    if (choice.empty()) choice = all;
    if (choice.empty()) return trySkinName;
    // Relies on Range leaving out its upper bound: three choices give indexes 0 to 2.
    return choice[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(choice.size())))];
}

void TrySkin::Start() {
    if (!skeletonRed) spdlog::warn("TrySkin '{}' has no red figure to offer skins from; it keeps '{}'", name(), trySkinName);
    // The pick must precede OnValueChange, or the figures would show the configured name instead.
    trySkinName = PickSkin();
    OnValueChange();
}

void TrySkin::OnValueChange() { SkinFigures::Dress(skeletonRed.Get(), skeletonBlue.Get(), trySkinName); }

void TrySkin::ActiveSkin() {
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;
    // Each ball is checked on its own, so a level with just one of them still works.
    if (Characters::CharacterController* ball = level->red.Get()) ball->TrySkin(trySkinName);
    if (Characters::CharacterController* ball = level->blue.Get()) ball->TrySkin(trySkinName);
    spdlog::debug("TrySkin: both balls try skin {} for this level", trySkinName);
}

void TrySkin::TriggerEnter(const std::string&, Engine::GameObject*) {
    if (adsItem) {
        PickupSupport::StopControlledBall();
        // The ad's result may arrive after the token is gone, so the callback keeps a Ref and then
        // does nothing.
        Engine::Ref<TrySkin> self = SelfRef<TrySkin>();
        Vantor::Services::Ad::NetWorkHelper::ShowRewardedAdInGame(
            Vantor::Services::Ad::AdPlacement::TRY_SKIN_IN_GAME, {}, {}, [self](bool rewarded) {
                // Not watched to the end: the token stays and offers the ad again at the next touch.
                if (!rewarded) return;
                TrySkin* token = self.Get();
                if (!token) return;
                token->ActiveSkin();
                token->gameObject().SetActive(false);
            });
    } else {
        ActiveSkin();
        // The token is hidden, not destroyed, and only after the skin has been applied.
        gameObject().SetActive(false);
    }
    // Both modes reach this line: the sound answers the touch, not the reward, and an ad that is
    // not watched to the end does not take it back.
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
}

}  // namespace GamePlay::Item

TWINROLL_COMPONENT(GamePlay::Item::TrySkin, "TrySkin") {
    using GamePlay::Item::TrySkin;
    r.Field("trySkinName", &TrySkin::trySkinName)
        .Field("audio", &TrySkin::audio)
        .Field("skeletonRed", &TrySkin::skeletonRed)
        .Field("skeletonBlue", &TrySkin::skeletonBlue)
        .Field("adsItem", &TrySkin::adsItem)
        .Method("TriggerEnter", &TrySkin::TriggerEnter)
        .Method("ActiveSkin", &TrySkin::ActiveSkin)
        .Method("OnValueChange", &TrySkin::OnValueChange);
}
