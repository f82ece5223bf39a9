/*
 * Fills a reward popup and pays the reward out once per opening, whichever way the player leaves.
 * Initialized stores the reward, clears _granted and wires two exits: the close button and the
 * base popup's closeAction. Both exits test and set _granted before they reach GrantReward, so the
 * one that comes second does nothing. ShowReward and Grant are static and keep no state, which
 * lets the doubling popup call them with its own widgets and amounts.
 */
#include "game/ui/purchase_success_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_menu_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/coin_controller.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using UserDataModel::UserDataController;

void PurchaseSuccessPopup::ShowReward(PurchaseType type, int64_t value, Engine::GameObject* coinDisplay,
                                      Engine::GameObject* lifeDisplay, Engine::Text* coinText,
                                      Engine::Text* lifeText) {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayCashSound();
    // Both displays go dark first because a reused popup may still show the other kind from its
    // last opening.
    if (coinDisplay) coinDisplay->SetActive(false);
    if (lifeDisplay) lifeDisplay->SetActive(false);
    const std::string amount = "+" + std::to_string(value);
    if (type == PurchaseType::FreeLife) {
        if (lifeDisplay) lifeDisplay->SetActive(true);
        if (lifeText) lifeText->SetText(amount);
    } else {
        if (coinDisplay) coinDisplay->SetActive(true);
        if (coinText) coinText->SetText(amount);
    }
}

void PurchaseSuccessPopup::Grant(PurchaseType type, int64_t value, Engine::RectTransform* from,
                                 const Action& callback) {
    // The record announces the change; the counters on screen follow it.
    if (type == PurchaseType::FreeLife) {
        // A life reward ends here without running the callback; only the coin path passes it on.
        UserDataController::UpdateLife(value);
        return;
    }
    CoinController::IncreaseCoin(from, value, callback);
}

void PurchaseSuccessPopup::Initialized(PurchaseType type, int64_t value, Action closeCallback) {
    _type = type;
    _value = value;
    _closeCallback = std::move(closeCallback);
    _granted = false;
    ShowReward(type, value, coinValue.Get(), lifeValue.Get(), coinValueText.Get(), lifeValueText.Get());
    SetOnClick(closeButton, Bound(&PurchaseSuccessPopup::OnCloseButton));
    // The lambda holds a Ref instead of this, so a popup that is gone by then resolves to null and
    // is skipped.
    Engine::Ref<PurchaseSuccessPopup> self = SelfRef<PurchaseSuccessPopup>();
    // The back key closes the popup without its button; the reward still goes out, once.
    closeAction = [self] {
        auto* popup = self.Get();
        if (!popup || popup->_granted) return;
        popup->_granted = true;
        popup->GrantReward();
    };
}

void PurchaseSuccessPopup::OnCloseButton() {
    if (_granted) return;
    // The flag must be set before Close, which runs closeAction: with the flag still clear, that
    // would grant the reward a second time.
    _granted = true;
    Close();
    Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound();
    GrantReward();
}

void PurchaseSuccessPopup::GrantReward() {
    Engine::RectTransform* from = closeButton ? closeButton->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    Grant(_type, _value, from, _closeCallback);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::PurchaseSuccessPopup, "PurchaseSuccessPopup") {
    using UIController::PurchaseSuccessPopup;
    PurchaseSuccessPopup::RegisterFields(r);
    r.Field("closeButton", &PurchaseSuccessPopup::closeButton)
        .Field("coinValue", &PurchaseSuccessPopup::coinValue)
        .Field("lifeValue", &PurchaseSuccessPopup::lifeValue)
        .Field("coinValueText", &PurchaseSuccessPopup::coinValueText)
        .Field("lifeValueText", &PurchaseSuccessPopup::lifeValueText);
}
