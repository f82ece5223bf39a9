/*
 * Draws one day's gift in a cell and pays it out when it is claimed. Init stores the gift and its
 * status and binds the button; a tap leads to ClaimReward, which goes on only for a Ready cell and
 * has the record mark the day before any prize is handed out. Skins go out through GiftAnnounce,
 * coins and hearts through GivePrize. DailyGiftItem handles its gifts one by one, while Day7 adds
 * them up into a bundle and holds the hearts back until the coins are done.
 */
#include "game/ui/daily_gift_popup_item.h"

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/async/task.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/gift_popup_announce.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "game/ui/skeleton_graphic_controller.h"

namespace UIController {

using Scriptable::DailyGiftStatus;
using Scriptable::ItemType;
using UserDataModel::UserDataController;
using PurchaseType = PurchaseSuccessPopup::PurchaseType;

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

const char* StatusName(DailyGiftStatus status) {
    switch (status) {
        case DailyGiftStatus::Wait: return "Wait";
        case DailyGiftStatus::Ready: return "Ready";
        case DailyGiftStatus::Claimed: return "Claimed";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// A coin or heart prize through the confirmation popup, which grants it when dismissed; without the menu's
// registry the prize goes straight to the record, so a claimed day never loses it.
void GivePrize(PurchaseType type, int64_t value, PurchaseSuccessPopup::Action complete) {
    if (MenuPopupController* popups = MenuPopupController::Instance()) {
        popups->ShowPurchaseSuccessDoubleValue(type, value, std::move(complete));
        return;
    }
    PurchaseSuccessPopup::Grant(type, value, nullptr, complete);
}

// Also false when the registry or the popup does not exist, so a wait on this cannot hang on a
// missing popup.
bool RewardPopupOpen() {
    MenuPopupController* popups = MenuPopupController::Instance();
    auto* reward = popups ? popups->purchaseSuccessPopupWithDoubleValue.Get() : nullptr;
    return reward && reward->gameObject().activeSelf();
}

// The confirmation ignores a request while it is still on screen (closing after the coins), so the next
// prize waits until it has gone.
Engine::Task GivePrizeWhenFree(PurchaseType type, int64_t value) {
    co_await Engine::WaitWhile(RewardPopupOpen);
    GivePrize(type, value, {});
}

}  // namespace

// Amounts of the same kind are added up, so coin gifts of 100 and 50 give 150. Skins cannot be
// added: the last one wins, and hasSkin tells a bundle without a skin from one with a skin number.
DailyGiftBundle DailyGiftBundle::Of(const Scriptable::DailyGift& gift) {
    DailyGiftBundle out;
    for (const Scriptable::Gift& g : gift.gifts) {
        switch (g.type) {
            case ItemType::Coin: out.coins += g.value; break;
            case ItemType::Heart: out.lives += g.value; break;
            case ItemType::Skin:
                out.skin = g.value;
                out.hasSkin = true;
                break;
        }
    }
    return out;
}

// The three objects exclude each other, so a cell shows exactly one of waiting, ready or claimed.
// Only a ready cell has a button that reacts.
void DailyGiftCell::InitStatus(DailyGiftStatus status) {
    _status = status;
    SetShown(dayObj.Get(), status == DailyGiftStatus::Wait);
    SetShown(claimedObj.Get(), status == DailyGiftStatus::Claimed);
    SetShown(claimButtonObj.Get(), status == DailyGiftStatus::Ready);
    if (Engine::Button* b = claimButton.Get()) b->SetInteractable(status == DailyGiftStatus::Ready);
}

void DailyGiftCell::BindClaim() {
    Engine::Button* b = claimButton.Get();
    if (!b) return;
    // Init runs at every opening of the popup. Without this, one tap would call ClaimReward once
    // for each opening so far. It also drops listeners added to the button elsewhere.
    b->onClick.RemoveAllListeners();
    Engine::Ref<DailyGiftCell> self = SelfRef<DailyGiftCell>();
    b->onClick.AddListener([self] {
        if (DailyGiftCell* cell = self.Get()) cell->ClaimReward();
    });
}

// The skin number becomes the name of both looks: 7 dresses red in "7_1" and blue in "7_2".
void DailyGiftCell::DressBalls(int32_t skin) {
    const std::string name = std::to_string(skin);
    if (SkeletonGraphicController* r = red.Get()) r->InitSkin(name + "_1");
    if (SkeletonGraphicController* b = blue.Get()) b->InitSkin(name + "_2");
}

// Only the first gift is drawn, though ClaimReward goes through the whole list. Index 2 is
// labelled "DAY 3".
void DailyGiftItem::Init(const Scriptable::DailyGift& dailyGift, DailyGiftStatus status, int index, Action claim) {
    _dailyGift = dailyGift;
    _index = index;
    if (Engine::Text* t = dayTxt.Get()) t->SetText("DAY " + std::to_string(index + 1));
    _claimAction = std::move(claim);
    InitStatus(status);
    spdlog::debug("daily gift: day {} is {}", index + 1, StatusName(status));
    BindClaim();
    // Comes after the status and the button are set, so a day without gifts still gets both and
    // only its picture is left alone.
    if (_dailyGift.gifts.empty()) return;
    const Scriptable::Gift& first = _dailyGift.gifts.front();
    SetShown(coinObj.Get(), first.type == ItemType::Coin);
    SetShown(heartObj.Get(), first.type == ItemType::Heart);
    SetShown(skinObj.Get(), first.type == ItemType::Skin);
    // A skin's value is its number and not an amount, so the text is cleared.
    if (Engine::Text* t = valueText.Get()) t->SetText(first.type == ItemType::Skin ? "" : std::to_string(first.value));
    if (first.type == ItemType::Skin) DressBalls(first.value);
}

void DailyGiftItem::ClaimReward() {
    // Only a day that has come and is not claimed yet: a tap that slips through during the claim's own
    // popups (or a second tap) grants nothing.
    if (_status != DailyGiftStatus::Ready) return;
    if (_claimAction) _claimAction();
    // The record has the last word: if it refuses the day, nothing is paid and the cell changes to
    // claimed, which stops further taps. The record counts days from 1, so index 2 claims day 3.
    if (!UserDataController::ClaimReward(_index + 1)) {
        InitStatus(DailyGiftStatus::Claimed);
        return;
    }
    for (const Scriptable::Gift& g : _dailyGift.gifts) {
        switch (g.type) {
            case ItemType::Skin: GiftAnnounce::OfferSkin(std::to_string(g.value)); break;
            case ItemType::Heart: GivePrize(PurchaseType::FreeLife, g.value, {}); break;
            case ItemType::Coin: GivePrize(PurchaseType::FreeCoin, g.value, {}); break;
        }
    }
    // The daily-gift reminder (next 08:00) is scheduled here once the notification service exists.
    InitStatus(DailyGiftStatus::Claimed);
}

// Unlike a small cell, this one shows the totals of the whole bundle, so several coin gifts appear
// as a single sum.
void Day7::Init(const Scriptable::DailyGift& dailyGift, DailyGiftStatus status, Action claim) {
    _dailyGift = dailyGift;
    _claimAction = std::move(claim);
    InitStatus(status);
    BindClaim();
    const DailyGiftBundle bundle = DailyGiftBundle::Of(_dailyGift);
    if (Engine::Text* t = coinValue.Get()) t->SetText(std::to_string(bundle.coins));
    if (Engine::Text* t = lifeValue.Get()) t->SetText(std::to_string(bundle.lives));
    DressBalls(bundle.skin);
}

void Day7::ClaimReward() {
    if (_status != DailyGiftStatus::Ready) return;
    const DailyGiftBundle bundle = DailyGiftBundle::Of(_dailyGift);
    // Asked before any prize goes out, so a day the record refuses pays nothing.
    if (!UserDataController::ClaimReward(UserDataController::DAILY_GIFT_DAYS)) {
        InitStatus(DailyGiftStatus::Claimed);
        return;
    }
    if (_claimAction) _claimAction();
    if (bundle.hasSkin) GiftAnnounce::OfferSkin(std::to_string(bundle.skin));
    // The confirmation popup takes one reward at a time: the hearts open once the coins are counted in.
    const int64_t lives = bundle.lives;
    // Captures the number of hearts and not the cell, so the second prize does not depend on this
    // cell still existing when the coins are done.
    GivePrize(PurchaseType::FreeCoin, bundle.coins, [lives] {
        MenuPopupController* popups = MenuPopupController::Instance();
        // If the confirmation has already gone, or there is no menu registry, there is nothing to
        // wait for and the hearts are given at once.
        if (!popups || !RewardPopupOpen()) {
            GivePrize(PurchaseType::FreeLife, lives, {});
            return;
        }
        // Bound to the registry and not to this cell, because the wait may go on after the daily
        // gift popup has closed.
        GivePrizeWhenFree(PurchaseType::FreeLife, lives).BindTo(*popups);
    });
    InitStatus(DailyGiftStatus::Claimed);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::DailyGiftItem, "DailyGiftItem") {
    using UIController::DailyGiftItem;
    // Adds the fields that both kinds of cell share; the calls below add only this cell's own.
    DailyGiftItem::RegisterFields(r);
    r.Field("skinObj", &DailyGiftItem::skinObj)
        .Field("coinObj", &DailyGiftItem::coinObj)
        .Field("heartObj", &DailyGiftItem::heartObj)
        .Field("valueText", &DailyGiftItem::valueText)
        .Field("dayTxt", &DailyGiftItem::dayTxt)
        .Method("ClaimReward", &DailyGiftItem::ClaimReward);
}

TWINROLL_COMPONENT(UIController::Day7, "Day7") {
    using UIController::Day7;
    Day7::RegisterFields(r);
    r.Field("coinValue", &Day7::coinValue).Field("lifeValue", &Day7::lifeValue).Method("ClaimReward", &Day7::ClaimReward);
}
