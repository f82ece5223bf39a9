/*
 * Stages a set of popups, notices and counters on a temporary player record. Awake swaps the main
 * store for a scratch one and loads the record from it, Start plays out what the fields ask for,
 * and OnDestroy closes and deletes the scratch store. _scratch links the two ends: it is set only
 * when the store was opened, and OnDestroy does nothing without it.
 */
#include "game/ui/ui_showcase.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/coin_controller.h"
#include "game/ui/life_controller.h"
#include "game/ui/magnetic_controller.h"

namespace UIController {

using UserDataModel::UserDataController;

void UIShowcase::Awake() {
    UIBehaviour::Awake();
    // One folder per process, so two fixture runs (or test programs) never share a scratch record.
    _scratchDir = std::filesystem::temp_directory_path() / ("twinroll-ui-showcase-" + std::to_string(::getpid()));
    std::error_code ec;
    // Process ids are reused, so a folder left by an earlier run may carry the same name. The
    // error code form reports a failure through ec instead of throwing.
    std::filesystem::remove_all(_scratchDir, ec);
    const std::filesystem::path scratch = _scratchDir / "save.db";
    try {
        // The record is unloaded before the store changes and loaded again after it, so data from
        // the player's save is not carried into the showcase.
        UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(scratch);
        _scratch = true;
    } catch (const Engine::StorageError& e) {
        // Without a scratch store the record stays in memory: still nothing reaches the player's save.
        spdlog::warn("UIShowcase: no scratch store ({}); the showcase record is not saved", e.what());
    }
    UserDataController::LoadUserData();
    if (startCoins) UserDataController::UpdateCoin(startCoins);
}

void UIShowcase::Start() {
    // The counters show the starting record first; the gains further down come last, on top of
    // that state.
    if (auto* coins = CoinController::Instance()) coins->UpdateCoin();
    if (auto* lives = LifeController::Instance()) lives->UpdateLifeText();

    if (auto* layer = popupLayer.Get()) {
        for (const auto& ref : popups) {
            if (auto* popup = ref.Get()) {
                popup->gameObject().SetActive(true);
                popup->Show(*layer);
            }
        }
        if (!notificationTitle.empty()) layer->ShowNotification(notificationTitle, notificationText);
    }
    if (auto* notices = noticeLayer.Get(); notices && !noticeText.empty()) notices->ShowNotificationText(noticeText);

    if (auto* coins = CoinController::Instance(); coins && coinsEarned) coins->IncreaseCoin(coinSource.Get(), coinsEarned);
    if (auto* lives = LifeController::Instance(); lives && livesAdded) lives->Addlife(livesAdded);
    // Zero in a field skips its step. The duration goes into the record before the magnet is
    // activated, so the new time is already there when ActiveMagnetic runs.
    if (auto* magnet = MagneticController::Instance(); magnet && magnetSeconds) {
        UserDataController::UpdateMagnetDuration(magnetSeconds);
        magnet->ActiveMagnetic();
    }
}

void UIShowcase::OnDestroy() {
    if (!_scratch) return;
    // Whatever runs next uses the player's own save again.
    UserDataController::UnloadUserData();
    Engine::Storage::CloseMain();
    std::error_code ec;
    std::filesystem::remove_all(_scratchDir, ec);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::UIShowcase, "UIShowcase") {
    using UIController::UIShowcase;
    r.Field("popupLayer", &UIShowcase::popupLayer)
        .Field("popups", &UIShowcase::popups)
        .Field("notificationTitle", &UIShowcase::notificationTitle)
        .Field("notificationText", &UIShowcase::notificationText)
        .Field("noticeLayer", &UIShowcase::noticeLayer)
        .Field("noticeText", &UIShowcase::noticeText)
        .Field("startCoins", &UIShowcase::startCoins)
        .Field("coinsEarned", &UIShowcase::coinsEarned)
        .Field("coinSource", &UIShowcase::coinSource)
        .Field("livesAdded", &UIShowcase::livesAdded)
        .Field("magnetSeconds", &UIShowcase::magnetSeconds);
}
