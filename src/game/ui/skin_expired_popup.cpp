/*
 * Runs the end of a skin trial: the player drops the skin, buys it with coins or watches an ad to
 * play a level with it. Initialized captures the selected skin and dresses both figures in it.
 * Closing by any route passes through closeAction, which clears the trial, so a purchase must be
 * recorded before Close. A successful ad skips Close and loads the level directly, which leaves
 * the trial in place.
 */
#include "game/ui/skin_expired_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/coin_controller.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/menu_scene.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/skeleton_graphic_controller.h"

namespace UIController {

using UserDataModel::UserDataController;
using Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound;
using Vantor::Services::Ad::NetWorkHelper;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

// A catalogue set on the popup takes precedence over the shared instance; the result may be null,
// and callers check for that.
const Scriptable::SkinData* SkinExpiredPopup::Catalogue() const {
    return skinData ? skinData : Scriptable::SkinData::Instance();
}

// The price depends on how many skins have been bought, so it is worked out afresh for the label
// and again at the purchase. It is 0 when there is no catalogue.
int64_t SkinExpiredPopup::Price() const {
    const Scriptable::SkinData* catalogue = Catalogue();
    return catalogue ? catalogue->CoinPrice(UserDataController::GetBoughSkinNumber()) : 0;
}

void SkinExpiredPopup::RegisterEvent() {
    if (!FirstRegistration()) return;
    openAction = Bound(&SkinExpiredPopup::OnStart);
    // Every way out ends the trial, the back key too: only the try button keeps it, and that leaves the menu.
    closeAction = [close = Bound(&SkinExpiredPopup::OnClose)] {
        // The trial is cleared before the menu ball is refreshed, so the ball is redrawn from the
        // record without it. The body's closing animation comes last.
        UserDataController::ClearDemoSkin();
        if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
        close();
    };
    OnClick(closeButton, Bound(&SkinExpiredPopup::ClosePopup));
    OnClick(buyByCoinButton, Bound(&SkinExpiredPopup::BuyByCoinNow));
    OnClick(tryButton, Bound(&SkinExpiredPopup::TryNow));
}

void SkinExpiredPopup::OnStart() { Body::Open(container.Get()); }

void SkinExpiredPopup::OnClose() { Body::Close(container.Get()); }

void SkinExpiredPopup::Initialized() {
    RegisterEvent();
    // Marks a new opening, so an ad requested during an earlier one cannot start a level from this
    // one.
    ++_opening;
    _skinName = UserDataController::GetSelectedSkin();
    const Scriptable::SkinData* catalogue = Catalogue();
    const Scriptable::SkinInfo* info = catalogue ? catalogue->Find(_skinName) : nullptr;
    // Stored as a copy. A skin the catalogue does not list still gets a record with its name, so
    // the figures and a purchase can go on using _skinName.
    _skinInfo = info ? *info : Scriptable::SkinInfo{.skinName = _skinName};
    // Each skin has one variant per figure, told apart by suffix: "abc" becomes "abc_1" on red and
    // "abc_2" on blue.
    if (SkeletonGraphicController* b = red.Get()) b->InitSkin(_skinName + "_1");
    if (SkeletonGraphicController* b = blue.Get()) b->InitSkin(_skinName + "_2");
    // The ad purchase button is hidden at every opening; the ad offered here is the one behind the
    // try button.
    if (Engine::Button* b = buyByAdButton.Get()) b->gameObject().SetActive(false);
    const bool coinSkin = _skinInfo.unlockType == Scriptable::UnlockSkinType::Coin;
    if (Engine::Button* b = buyByCoinButton.Get()) b->gameObject().SetActive(coinSkin);
    if (coinSkin) {
        if (Engine::Text* t = coinValue.Get()) t->SetText(std::to_string(Price()));
    }
}

void SkinExpiredPopup::ClosePopup() {
    PlayButtonClickSound();
    Close();  // ends the trial (closeAction)
}

void SkinExpiredPopup::TryNow() {
    PlayButtonClickSound();
    Engine::Ref<SkinExpiredPopup> self = SelfRef<SkinExpiredPopup>();
    const int opening = _opening;
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::EXPIRED_POPUP_TRY_SKIN, {}, {},
                                        [self, opening](bool result) {
                                            SkinExpiredPopup* p = self.Get();
                                            // An ad that fails leaves the popup open, and the
                                            // player can still buy, retry or close.
                                            if (!result || !p || p->_opening != opening) return;
                                            // The trial skin stays set for the level it starts.
                                            GamePlay::LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
                                        });
}

void SkinExpiredPopup::BuyByCoinNow() {
    PlayButtonClickSound();
    // A tap during the close, or one for a skin no longer on trial, buys nothing.
    if (IsClosing() || !UserDataController::IsDemoSkin()) return;
    // Read once, before BoughtSkin changes the number of bought skins, so the amount checked is
    // the amount charged.
    const int64_t price = Price();
    MenuPopupController* popups = MenuPopupController::Instance();
    // Holding exactly the price is enough: 500 coins buy a skin at 500, while 499 lead to the coin
    // offer.
    if (UserDataController::GetCurrentCoin() < price) {
        Engine::Ref<SkinExpiredPopup> self = SelfRef<SkinExpiredPopup>();
        if (popups) {
            popups->ShowNotEnoughCoinPopup([self] {
                // The retry runs the whole method again, so the closing state, the trial, the
                // price and the balance are all checked anew before coins are taken.
                if (auto* p = self.Get()) p->BuyByCoinNow();
            });
        }
        return;
    }
    if (popups) popups->ShowUnlockSkinsPopup({_skinName});
    CoinController::DecreaseCoin(price);
    UserDataController::BoughtSkin(_skinName);
    // The selection is stored before Close because closeAction then clears the trial and refreshes
    // the menu ball, which should find the bought skin selected.
    UserDataController::UpdateSelectedSkin(_skinName);
    Close();  // ends the trial (closeAction)
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SkinExpiredPopup, "SkinExpiredPopup") {
    using UIController::SkinExpiredPopup;
    SkinExpiredPopup::RegisterFields(r);
    r.Field("container", &SkinExpiredPopup::container)
        .Field("closeButton", &SkinExpiredPopup::closeButton)
        .Field("buyByCoinButton", &SkinExpiredPopup::buyByCoinButton)
        .Field("tryButton", &SkinExpiredPopup::tryButton)
        .Field("buyByAdButton", &SkinExpiredPopup::buyByAdButton)
        .Field("coinValue", &SkinExpiredPopup::coinValue)
        .Field("adValue", &SkinExpiredPopup::adValue)
        .Field("red", &SkinExpiredPopup::red)
        .Field("blue", &SkinExpiredPopup::blue)
        .Method("ClosePopup", &SkinExpiredPopup::ClosePopup)
        .Method("TryNow", &SkinExpiredPopup::TryNow)
        .Method("BuyByCoinNow", &SkinExpiredPopup::BuyByCoinNow);
}
