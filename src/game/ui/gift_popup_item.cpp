/*
 * Shows one skin behind two sliding doors and lets the player earn it by rewarded ads or claim it
 * once enough are counted. Init dresses the cell, sets the target and binds the buttons; on a
 * first opening the buttons then stay hidden until OpenDoor has slid the first door. Ownership and
 * progress live in UserDataController, and ShowState derives the visible button or mark from them,
 * so it has to run after each change. WatchAd finishes in a callback that may outlive the cell,
 * while Claim grants at once.
 */
#include "game/ui/gift_popup_item.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_menu_controller.h"
#include "game/player_data/gift_data.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/gift_popup_announce.h"
#include "game/ui/menu_scene.h"
#include "game/ui/skeleton_graphic_controller.h"

namespace UIController {

using Scriptable::GiftDraw;
using UserDataModel::UserDataController;
using Vantor::Services::Ad::NetWorkHelper;

namespace {

// A GameObject pointer picks this overload as the exact non-template match; components such as
// buttons and images take the template below.
void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C>
void SetShown(C* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

void Dress(Engine::Image* image, const std::string& sprite) {
    // An empty sprite name leaves the image with the artwork it already has.
    if (image && !sprite.empty()) image->SetSprite(sprite);
}

void ClickSound() {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayButtonClickSound();
}

}  // namespace

void GiftItem::Init(const Scriptable::SkinInfo& info, bool firstOpen) {
    _item = info;
    const int32_t progress = UserDataController::GetUnlockProgress(_item.skinName);
    const bool premium = _item.location == Scriptable::LocationType::Premium;
    Dress(bg.Get(), premium ? specialBg : normalBg);
    Dress(front.Get(), premium ? specialFront : normalFront);
    Dress(door1.Get(), premium ? specialDoor1 : normalDoor1);
    Dress(door2.Get(), premium ? specialDoor2 : normalDoor2);
    Dress(adBg.Get(), premium ? specialAdBg : normalAdBg);
    SetShown(specialEffect.Get(), premium);
    // Must be set before ShowProgress and ShowState, which both compare against it.
    _unlockValue = premium ? GiftDraw::PREMIUM_ADS : GiftDraw::NORMAL_ADS;
    ShowProgress(progress);
    ShowState();
    if (SkeletonGraphicController* r = red.Get()) {
        // The two figures wear the two halves of one skin: a skin named S puts S_1 on red and S_2
        // on blue.
        r->InitSkin(_item.skinName + "_1");
        r->PlayAnim("special_anim_mix", 1, true);
    }
    if (SkeletonGraphicController* b = blue.Get()) {
        b->InitSkin(_item.skinName + "_2");
        b->PlayAnim("special_anim_mix", 1, true);
    }
    Engine::Ref<GiftItem> self = SelfRef<GiftItem>();
    if (Engine::Button* b = watchAdButton.Get()) {
        // Init runs again whenever the popup is shown; without clearing, one click would start
        // WatchAd once for each earlier Init.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* cell = self.Get()) cell->WatchAd();
        });
    }
    if (Engine::Button* b = claimButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* cell = self.Get()) cell->Claim();
        });
    }
    for (Engine::Image* door : {door1.Get(), door2.Get()}) {
        // A slide left over from an earlier showing would go on moving the door, so it is stopped
        // before the door is shown or hidden.
        if (door) Engine::Tweens::Kill(door);
        SetShown(door, firstOpen);
    }
    // ShowState has already chosen a button above, so on a first opening both are hidden again
    // until OpenDoor calls ShowState once more.
    if (firstOpen) {
        SetShown(watchAdButton.Get(), false);
        SetShown(claimButton.Get(), false);
    }
}

void GiftItem::ShowProgress(int32_t progress) {
    if (Engine::Text* t = numberText.Get()) {
        // The count is capped at the target, since progress is shared with other ways to unlock
        // the skin: 4 ads against a target of 3 read "3/3".
        t->SetText(std::to_string(std::min(progress, _unlockValue)) + "/" + std::to_string(_unlockValue));
    }
}

// Exactly one of the three is meant to be seen: the claimed mark for an owned skin, the claim
// button for a completed count, else the watch-ad button. With a target of 3, an unowned skin at 2
// offers an ad and at 3 offers the claim.
void GiftItem::ShowState() {
    const bool owned = UserDataController::IsSkinUnlock(_item.skinName);
    // Progress made elsewhere may already have passed this cell's target.
    const bool complete = !owned && UserDataController::GetUnlockProgress(_item.skinName) >= _unlockValue;
    SetShown(claimButton.Get(), complete);
    SetShown(watchAdButton.Get(), !owned && !complete);
    SetShown(claimedObj.Get(), owned);
}

void GiftItem::OpenDoor() {
    SetShown(door1.Get(), true);
    SetShown(door2.Get(), true);
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayPopupSound();
    Engine::Ref<GiftItem> self = SelfRef<GiftItem>();
    const auto slide = [](Engine::Image* door, float x) -> Engine::TweenHandle {
        auto* rect = door ? door->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
        // A missing door or rect gives an empty handle, which the IsActive test below relies on.
        if (!rect) return {};
        const Engine::Vec2 at = rect->anchoredPosition;
        // The door itself is the tween's target, which is how Tweens::Kill(door) in Init finds
        // this slide. Only x moves; y keeps its present value.
        return Engine::UITweens::MoveAnchoredTo(*rect, {x, at.y}, DOOR_SLIDE).SetTarget(door, door->Lifetime());
    };
    slide(door2.Get(), door2OpenX);
    Engine::TweenHandle first = slide(door1.Get(), door1OpenX);
    const auto arrived = [self] {
        if (auto* cell = self.Get()) cell->ShowState();
    };
    // The buttons wait for door1 alone. If it has no slide to wait for, the state is shown at
    // once, as the buttons would otherwise stay hidden.
    if (first.IsActive()) {
        first.OnComplete(arrived);
    } else {
        arrived();
    }
}

void GiftItem::WatchAd() {
    ClickSound();
    // Skin and target are copied because by the time the ad ends the cell may be gone or
    // initialised with another skin.
    const std::string skin = _item.skinName;
    const int32_t target = _unlockValue;
    Engine::Ref<GiftItem> self = SelfRef<GiftItem>();
    NetWorkHelper::ShowRewardedAdInMenu(
        Vantor::Services::Ad::AdPlacement::GIFT_POPUP_UNLOCK_SKIN, {}, {}, [self, skin, target](bool result) {
            if (!result) return;
            // The watched ad counts for its skin even if the popup was closed meanwhile.
            UserDataController::UnlockProgress(skin);
            const int32_t progress = UserDataController::GetUnlockProgress(skin);
            GiftItem* cell = self.Get();
            // A cell that now stands for another skin must not show this one's count, but the
            // grant below goes ahead regardless.
            const bool shown = cell && cell->_item.skinName == skin;
            if (shown) cell->ShowProgress(progress);
            // With a target of 3, a progress of 2 stops here and 3 grants the skin. The ownership
            // test keeps a skin the player already has from being selected and announced again.
            if (progress >= target && !UserDataController::IsSkinUnlock(skin)) {
                UserDataController::UnlockSkin(skin);
                UserDataController::UpdateSelectedSkin(skin);
                if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
                GiftAnnounce::AnnounceSkin(skin);
            }
            if (shown) cell->ShowState();
        });
}

void GiftItem::Claim() {
    ClickSound();
    // The skin may have become the player's by another way since the button was shown; then only
    // the display is brought up to date.
    if (UserDataController::IsSkinUnlock(_item.skinName)) {
        ShowState();
        return;
    }
    Grant();
}

// Checks neither progress nor ownership, so callers must have settled both. The skin is unlocked
// and selected before the menu's ball is updated, and ShowState comes last because it reads the
// ownership written here.
void GiftItem::Grant() {
    UserDataController::UnlockSkin(_item.skinName);
    UserDataController::UpdateSelectedSkin(_item.skinName);
    if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
    GiftAnnounce::AnnounceSkin(_item.skinName);
    ShowState();
}

}  // namespace UIController

// Sprite names and open positions are registered as fields, so they can be set per cell; the
// doors' -225 and 275 are only the starting values.
TWINROLL_COMPONENT(UIController::GiftItem, "GiftItem") {
    using UIController::GiftItem;
    r.Field("bg", &GiftItem::bg)
        .Field("front", &GiftItem::front)
        .Field("door1", &GiftItem::door1)
        .Field("door2", &GiftItem::door2)
        .Field("adBg", &GiftItem::adBg)
        .Field("normalBg", &GiftItem::normalBg)
        .Field("normalFront", &GiftItem::normalFront)
        .Field("normalDoor1", &GiftItem::normalDoor1)
        .Field("normalDoor2", &GiftItem::normalDoor2)
        .Field("normalAdBg", &GiftItem::normalAdBg)
        .Field("specialBg", &GiftItem::specialBg)
        .Field("specialFront", &GiftItem::specialFront)
        .Field("specialDoor1", &GiftItem::specialDoor1)
        .Field("specialDoor2", &GiftItem::specialDoor2)
        .Field("specialAdBg", &GiftItem::specialAdBg)
        .Field("door1OpenX", &GiftItem::door1OpenX)
        .Field("door2OpenX", &GiftItem::door2OpenX)
        .Field("specialEffect", &GiftItem::specialEffect)
        .Field("claimedObj", &GiftItem::claimedObj)
        .Field("numberText", &GiftItem::numberText)
        .Field("red", &GiftItem::red)
        .Field("blue", &GiftItem::blue)
        .Field("watchAdButton", &GiftItem::watchAdButton)
        .Field("claimButton", &GiftItem::claimButton)
        .Method("OpenDoor", &GiftItem::OpenDoor)
        .Method("WatchAd", &GiftItem::WatchAd)
        .Method("Claim", &GiftItem::Claim);
}
