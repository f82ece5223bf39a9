/*
 * Offers free coins for a rewarded ad and leaves the payout to the purchase-success popup.
 * Initialized runs at each opening: it refreshes the amount and raises the opening number, while
 * the handlers are bound once. BuyAd captures that number when it starts the ad, and the answer
 * counts only if the number still matches. The stored purchase callback is kept for others to read
 * and is not run here.
 */
#include "game/ui/not_enough_coin_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/config.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using GamePlay::Config;
using Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound;
using Vantor::Services::Ad::NetWorkHelper;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

void NotEnoughCoinPopup::Initialized(Action callback) {
    _complete = std::move(callback);
    // Makes answers to ads from earlier openings stale: an ad started while _opening is 3 finds 4
    // after the popup is opened again, and its reward is dropped.
    ++_opening;
    if (Engine::Text* t = adValue.Get()) t->SetText(std::to_string(Config::REWARDED_FREE_COIN));
    RegisterEvent();
}

void NotEnoughCoinPopup::RegisterEvent() {
    // Initialized comes here at every opening, so the bindings below must not be repeated; a
    // handler added twice would run twice for one tap.
    if (!FirstRegistration()) return;
    openAction = Bound(&NotEnoughCoinPopup::OnStart);
    closeAction = Bound(&NotEnoughCoinPopup::OnClose);
    OnClick(adButton, Bound(&NotEnoughCoinPopup::BuyAd));
    OnClick(closeButton, Bound(&NotEnoughCoinPopup::ClosePopup));
}

void NotEnoughCoinPopup::OnStart() { Body::Open(container.Get()); }

void NotEnoughCoinPopup::OnClose() { Body::Close(container.Get()); }

void NotEnoughCoinPopup::ClosePopup() {
    PlayButtonClickSound();
    Close();
}

void NotEnoughCoinPopup::BuyAd() {
    PlayButtonClickSound();
    // The ad may answer after this popup has been destroyed. The callback therefore holds a
    // reference that then yields null, instead of a plain this.
    Engine::Ref<NotEnoughCoinPopup> self = SelfRef<NotEnoughCoinPopup>();
    const int opening = _opening;
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::NOT_ENOUGH_COIN, {}, {},
                                        [self, opening](bool result) {
                                            NotEnoughCoinPopup* p = self.Get();
                                            // One grant per opening, however many answers arrive.
                                            if (!result || !p || p->_opening != opening) return;
                                            // Uses up this opening before anything else happens.
                                            // If 3 was captured, the counter is now 4, so a second
                                            // answer fails the check above.
                                            ++p->_opening;
                                            // The player may have closed the popup while the ad
                                            // ran. The reward still counts then, and only the
                                            // close is skipped.
                                            if (p->gameObject().activeSelf()) p->Close();
                                            // The amount is read now: a value received while open counts.
                                            if (auto* popups = MenuPopupController::Instance()) {
                                                popups->ShowPurchaseSuccess(PurchaseSuccessPopup::PurchaseType::FreeCoin,
                                                                            Config::REWARDED_FREE_COIN, [] {});
                                            }
                                        });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::NotEnoughCoinPopup, "NotEnoughCoinPopup") {
    using UIController::NotEnoughCoinPopup;
    NotEnoughCoinPopup::RegisterFields(r);
    r.Field("container", &NotEnoughCoinPopup::container)
        .Field("adButton", &NotEnoughCoinPopup::adButton)
        .Field("closeButton", &NotEnoughCoinPopup::closeButton)
        .Field("adValue", &NotEnoughCoinPopup::adValue)
        .Method("BuyAd", &NotEnoughCoinPopup::BuyAd)
        .Method("ClosePopup", &NotEnoughCoinPopup::ClosePopup);
}
