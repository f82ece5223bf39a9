#pragma once
// The menu screens a skin tab sends the player to for a spin-only or daily-gift-only skin. Each is opened
// through the menu registry as soon as it offers the screen; until then the request does nothing.
namespace UIController::RewardScreens {

template <class Registry>
void OpenSpin(Registry* popups) {
    if constexpr (requires { popups->ShowSpinPopup(); }) {
        if (popups) popups->ShowSpinPopup();
    }
    (void)popups;
}

template <class Registry>
void OpenDailyGift(Registry* popups) {
    if constexpr (requires { popups->ShowDailyGiftPopup(); }) {
        if (popups) popups->ShowDailyGiftPopup();
    }
    (void)popups;
}

}  // namespace UIController::RewardScreens
