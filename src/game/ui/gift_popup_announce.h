#pragma once
// How the daily gift and the gift popup hand a skin to the congratulation popup. Until the menu registry
// offers that popup, a daily-gift skin is kept as an offer in the record (the rescue tab then offers it
// for an ad, as the congratulation popup's offer would) and an earned gift skin, already owned, is only
// logged.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "game/player_data/user_data_controller.h"
#include "game/ui/menu_popup_controller.h"

namespace UIController::GiftAnnounce {

// A skin won from the daily gift: offered in the congratulation popup.
template <class Registry = MenuPopupController>
void OfferSkin(const std::string& skin) {
    Registry* popups = Registry::Instance();
    if constexpr (requires { popups->ShowCongratsPopup(skin); }) {
        if (popups) {
            popups->ShowCongratsPopup(skin);
            return;
        }
    }
    UserDataModel::UserDataController::SetUnlockProgress(skin);
    spdlog::info("daily gift: skin {} is offered in the skin popup", skin);
}

// A skin just granted from the gift popup: announced in the congratulation popup.
template <class Registry = MenuPopupController>
void AnnounceSkin(const std::string& skin) {
    Registry* popups = Registry::Instance();
    if constexpr (requires { popups->ShowUnlockSkinsPopup(std::vector<std::string>{skin}, {}); }) {
        if (popups) {
            popups->ShowUnlockSkinsPopup(std::vector<std::string>{skin}, {});
            return;
        }
    }
    spdlog::info("gift popup: skin {} is the player's now", skin);
}

}  // namespace UIController::GiftAnnounce
