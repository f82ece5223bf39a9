/*
 * Offers one reward at two sizes and pays exactly one of them per opening. The close button and a
 * watched ad both go through Take, while the back key goes through closeAction; all of them share
 * the _granted flag. The ad answers later through a callback, so _opening ties that answer to the
 * opening that asked for it. Initialized must run before each show, since it clears the flag and
 * advances the counter.
 */
#include "game/ui/purchase_success_popup_with_double_value.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_menu_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using Vantor::Services::Ad::NetWorkHelper;

void PurchaseSuccessPopupWithDoubleValue::Initialized(PurchaseType type, int64_t value, Action closeCallback) {
    _type = type;
    _value = value;
    _closeCallback = std::move(closeCallback);
    _granted = false;
    // Advancing the counter makes ad callbacks from earlier openings stale: one that captured 3 is
    // ignored once this reads 4.
    ++_opening;
    PurchaseSuccessPopup::ShowReward(type, value, coinValue.Get(), lifeValue.Get(), coinValueText.Get(),
                                     lifeValueText.Get());
    SetOnClick(closeButton, Bound(&PurchaseSuccessPopupWithDoubleValue::OnCloseButton));
    SetOnClick(doubleButton, Bound(&PurchaseSuccessPopupWithDoubleValue::OnDoubleButton));
    Engine::Ref<PurchaseSuccessPopupWithDoubleValue> self = SelfRef<PurchaseSuccessPopupWithDoubleValue>();
    // The back key closes the popup without either button: that takes the plain reward, once.
    closeAction = [self] {
        auto* popup = self.Get();
        if (!popup || popup->_granted) return;
        popup->_granted = true;
        popup->GrantReward(1);
    };
}

void PurchaseSuccessPopupWithDoubleValue::OnCloseButton() { Take(1, true); }

// Nothing is marked as granted while the ad runs. If the popup is closed meanwhile, the plain
// reward goes out and Take later turns the ad's answer away.
void PurchaseSuccessPopupWithDoubleValue::OnDoubleButton() {
    Engine::Ref<PurchaseSuccessPopupWithDoubleValue> self = SelfRef<PurchaseSuccessPopupWithDoubleValue>();
    const uint64_t opening = _opening;
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::RECEIVE_VALUE_DOUBLE, {}, {},
                                        [self, opening](bool result) {
                                            auto* popup = self.Get();
                                            // A failed or unfinished ad leaves the popup open with
                                            // both buttons still usable.
                                            if (!result || !popup || popup->_opening != opening) return;
                                            popup->Take(2, false);
                                        });
}

void PurchaseSuccessPopupWithDoubleValue::Take(int64_t multiplier, bool levelClickToo) {
    if (_granted) return;
    // Set ahead of Close so that closeAction, run by the closing, finds the reward taken and does
    // not add the plain amount to it.
    _granted = true;
    Close();
    if (levelClickToo) {
        Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound();
    } else if (auto* sound = Sound::SoundMenuController::Instance()) {
        sound->PlayButtonClickSound();
    }
    GrantReward(multiplier);
}

// The multiplier applies only to what is paid: for a value of 50, Take(1) grants 50 and Take(2)
// grants 100, while the text on screen stays "+50".
void PurchaseSuccessPopupWithDoubleValue::GrantReward(int64_t multiplier) {
    Engine::RectTransform* from =
        closeButton ? closeButton->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    PurchaseSuccessPopup::Grant(_type, _value * multiplier, from, _closeCallback);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::PurchaseSuccessPopupWithDoubleValue, "PurchaseSuccessPopupWithDoubleValue") {
    using UIController::PurchaseSuccessPopupWithDoubleValue;
    PurchaseSuccessPopupWithDoubleValue::RegisterFields(r);
    r.Field("closeButton", &PurchaseSuccessPopupWithDoubleValue::closeButton)
        .Field("doubleButton", &PurchaseSuccessPopupWithDoubleValue::doubleButton)
        .Field("coinValue", &PurchaseSuccessPopupWithDoubleValue::coinValue)
        .Field("lifeValue", &PurchaseSuccessPopupWithDoubleValue::lifeValue)
        .Field("coinValueText", &PurchaseSuccessPopupWithDoubleValue::coinValueText)
        .Field("lifeValueText", &PurchaseSuccessPopupWithDoubleValue::lifeValueText);
}
