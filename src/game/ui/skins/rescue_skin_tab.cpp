/*
 * Shows, for the picked skin, the way it can be won. A pick reaches OnToggleOn, which lets the
 * base board do its part, hides the tab's own buttons and then shows those that fit the skin's
 * unlock type and the player's progress. Those buttons lead to the current level, the spin, the
 * daily gift, or GetIt, whose rewarded ad grants the skin. After a grant GetIt fires the tile's
 * toggle event again, so the same path redraws the buttons for an owned skin.
 */
#include "game/ui/skins/rescue_skin_tab.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle_group.h"
#include <string>

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/skins/reward_screens.h"
#include "game/ui/skins/skin_item.h"

namespace UIController {

using Scriptable::UnlockSkinType;
using UserDataModel::UserDataController;
using Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound;
using Vantor::Services::Ad::NetWorkHelper;

namespace {

// Accepts null, so a button left unset in the scene is skipped.
void SetShown(Engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void RescueSkinTab::Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) {
    Engine::Ref<RescueSkinTab> self = SelfRef<RescueSkinTab>();
    // Clearing first keeps a second Init from making one click run its action twice.
    const auto bind = [self](Engine::Button* button, void (RescueSkinTab::*action)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, action] {
            if (auto* tab = self.Get()) (tab->*action)();
        });
    };
    bind(unlockByLevelButton.Get(), &RescueSkinTab::UnlockByLevel);
    bind(spinOnlyButton.Get(), &RescueSkinTab::SpinOnly);
    bind(dailyGiftOnlyButton.Get(), &RescueSkinTab::DailyGiftOnly);
    bind(getItButton.Get(), &RescueSkinTab::GetIt);
    // Must come before the base Init: that call picks a tile, and the pick shows the buttons that
    // fit it.
    HideButtons();
    ShowTryNow(false);
    SkinBoard::Init(popup, skinData, itemPrefab);
}

void RescueSkinTab::HideButtons() {
    for (Engine::Button* b : {unlockByLevelButton.Get(), spinOnlyButton.Get(), getItButton.Get(), dailyGiftOnlyButton.Get()}) {
        SetShown(b, false);
    }
}

void RescueSkinTab::OnToggleOn(SkinItem& item) {
    // The base runs first because it sets the item UpdateValue reads and shows the try button for
    // a locked skin, which the cases below may take back.
    SkinBoard::OnToggleOn(item);
    HideButtons();
    if (item.IsUnlock()) return;
    switch (item.priceType) {
        case UnlockSkinType::Level:
            // For a skin with priceValue 10, level 9 shows the level button, the trial and "UNLOCK
            // AT LV.10"; level 10 shows the get-it button instead.
            if (UserDataController::GetCurrentLevel() < item.priceValue) {
                SetShown(unlockByLevelButton.Get(), true);
                ShowTryNow(true);
                UpdateValue();
            } else {
                ShowTryNow(false);
                SetShown(getItButton.Get(), true);
            }
            break;
        case UnlockSkinType::Spin:
        case UnlockSkinType::DailyGift: {
            // Once shown as a prize (it has an unlock-progress entry) the ad grants it here.
            Engine::Button* only = item.priceType == UnlockSkinType::Spin ? spinOnlyButton.Get() : dailyGiftOnlyButton.Get();
            const bool offered = UserDataController::IsInUnlockProgress(item.skinName);
            SetShown(getItButton.Get(), offered);
            SetShown(only, !offered);
            ShowTryNow(!offered);
            break;
        }
        // Other unlock types get no button of their own; the trial the base offered stays.
        default:
            break;
    }
}

void RescueSkinTab::UpdateValue() {
    SkinItem* item = Item();
    if (Engine::Text* t = levelTxt.Get(); t && item) t->SetText("UNLOCK AT LV." + std::to_string(item->priceValue));
}

void RescueSkinTab::UnlockByLevel() {
    PlayButtonClickSound();
    LoadLevelAfterDelay().BindTo(*this);
}

Engine::Task RescueSkinTab::LoadLevelAfterDelay() {
    co_await Engine::Delay(LOAD_DELAY);
    // Loads the level the player has reached, not the one the skin asks for: with a skin at level
    // 10 and the player at 7, level 7 starts.
    GamePlay::LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
}

void RescueSkinTab::SpinOnly() {
    PlayButtonClickSound();
    RewardScreens::OpenSpin(MenuPopupController::Instance());
}

void RescueSkinTab::DailyGiftOnly() {
    PlayButtonClickSound();
    RewardScreens::OpenDailyGift(MenuPopupController::Instance());
}

void RescueSkinTab::GetIt() {
    PlayButtonClickSound();
    SkinItem* item = Item();
    if (!item) return;
    Engine::Ref<RescueSkinTab> self = SelfRef<RescueSkinTab>();
    Engine::Ref<SkinItem> picked = item->SelfRef<SkinItem>();
    // A copy of the name, so the grant in the callback works even when the tile is gone by the
    // time the ad answers.
    const std::string skin = item->skinName;
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::SKIN_POPUP_GET_IT, {}, {},
                                        [self, picked, skin](bool result) {
                                            // A second answer, or one for a skin owned meanwhile, grants nothing.
                                            if (!result || UserDataController::IsSkinUnlock(skin)) return;
                                            UserDataController::UnlockSkin(skin);
                                            UserDataController::UpdateSelectedSkin(skin);
                                            // Only the redraw needs the tab and the tile; the skin
                                            // is already granted and selected, so a closed popup
                                            // costs the player nothing.
                                            RescueSkinTab* tab = self.Get();
                                            SkinItem* item = picked.Get();
                                            if (tab && item) {
                                                tab->ShowTryNow(false);
                                                tab->ShowSelected(true);
                                                item->SetUnlock();
                                                // The tile may already be on, and then setting it on
                                                // would report no change. Invoking the event runs
                                                // OnToggleOn, which now finds the skin owned and
                                                // hides the buttons; that is why UnlockSkin has to
                                                // come first.
                                                if (Engine::Toggle* t = item->toggle.Get()) t->onValueChanged.Invoke(true);
                                            }
                                            if (auto* popups = MenuPopupController::Instance()) {
                                                popups->ShowUnlockSkinsPopup({skin});
                                            }
                                        });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::RescueSkinTab, "RescueSkinTab") {
    using UIController::RescueSkinTab;
    RescueSkinTab::RegisterFields(r);
    r.Field("unlockByLevelButton", &RescueSkinTab::unlockByLevelButton)
        .Field("spinOnlyButton", &RescueSkinTab::spinOnlyButton)
        .Field("getItButton", &RescueSkinTab::getItButton)
        .Field("dailyGiftOnlyButton", &RescueSkinTab::dailyGiftOnlyButton)
        .Field("levelTxt", &RescueSkinTab::levelTxt)
        .Method("UnlockByLevel", &RescueSkinTab::UnlockByLevel)
        .Method("SpinOnly", &RescueSkinTab::SpinOnly)
        .Method("DailyGiftOnly", &RescueSkinTab::DailyGiftOnly)
        .Method("GetIt", &RescueSkinTab::GetIt);
}
