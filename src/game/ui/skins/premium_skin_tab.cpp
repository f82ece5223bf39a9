/*
 * Narrows the shared skin board to the premium part of the catalogue; tile building, picking and
 * the ad trial run in the base class, and the tab adds a way into the daily gift.
 */
#include "game/ui/skins/premium_skin_tab.h"

#include "engine/core/game_object.h"  // complete for the board's fields
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle_group.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/skins/reward_screens.h"

namespace UIController {

void PremiumSkinTab::Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) {
    _skinDatas = skinData.GetPremiumSkin();
    SkinBoard::Init(popup, skinData, itemPrefab);
}

void PremiumSkinTab::DailyGiftOnly() {
    Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound();
    RewardScreens::OpenDailyGift(MenuPopupController::Instance());
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::PremiumSkinTab, "PremiumSkinTab") {
    using UIController::PremiumSkinTab;
    // SkinBoard is abstract, so its fields and TryNow are registered through the concrete tab.
    PremiumSkinTab::RegisterFields(r);
    r.Method("DailyGiftOnly", &PremiumSkinTab::DailyGiftOnly);
}
