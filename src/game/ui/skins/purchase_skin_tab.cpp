/*
 * Sells a random unowned skin for coins. Init reads the price terms and the tab's skins, then lets
 * the base board build and pick tiles; a pick comes back through OnToggleOn, which decides whether
 * the buy button shows. Unlock checks the coins and starts RandomPick, which shuffles, grants the
 * skin, charges for it and refreshes the price and the owned-all flag. _isPicking keeps the button
 * hidden and further purchases out while the shuffle runs.
 */
#include "game/ui/skins/purchase_skin_tab.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle_group.h"
#include <string>

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/coin_controller.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/skins/skin_item.h"

namespace UIController {

using UserDataModel::UserDataController;

void PurchaseSkinTab::Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) {
    if (Engine::Button* b = unlockButton.Get()) {
        b->onClick.RemoveAllListeners();
        Engine::Ref<PurchaseSkinTab> self = SelfRef<PurchaseSkinTab>();
        b->onClick.AddListener([self] {
            if (auto* tab = self.Get()) tab->Unlock();
        });
    }
    _baseValue = skinData.baseCoinValue;
    _increaseValue = skinData.increaseValue;
    _skinInfos = skinData.GetNormalSkin();
    _isPicking = false;
    UpdateValue();
    ShowUnlockButton(false);
    InitValue();  // before the tiles are picked, so the first pick knows whether anything is left to buy
    SkinBoard::Init(popup, skinData, itemPrefab);
    InitValue();
}

// Can hide the button but does not show it; that is left to OnToggleOn. An empty skin list counts
// as all owned.
void PurchaseSkinTab::InitValue() {
    _isUnlockAll = true;
    for (const Scriptable::SkinInfo& info : _skinInfos) {
        if (!UserDataController::IsSkinUnlock(info.skinName)) _isUnlockAll = false;
    }
    if (_isUnlockAll) ShowUnlockButton(false);
}

void PurchaseSkinTab::UpdateValue() {
    // With a base of 100, an increase of 50 and 3 skins bought, the next one costs 100 + 50 * 3 =
    // 250.
    _currentValue = _baseValue + _increaseValue * UserDataController::GetBoughSkinNumber();
    if (Engine::Text* t = coinValue.Get()) t->SetText(std::to_string(_currentValue));
}

void PurchaseSkinTab::OnToggleOn(SkinItem& item) {
    SkinBoard::OnToggleOn(item);
    // Shuffle steps come through here too, so without the _isPicking test the button would
    // reappear on the locked tiles passed.
    ShowUnlockButton(!item.IsUnlock() && !_isUnlockAll && !_isPicking);
}

void PurchaseSkinTab::ShowUnlockButton(bool shown) {
    if (Engine::Button* b = unlockButton.Get()) b->gameObject().SetActive(shown);
}

void PurchaseSkinTab::Unlock() {
    Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound();
    if (_isPicking || _isUnlockAll) return;
    if (UserDataController::GetCurrentCoin() < _currentValue) {
        Engine::Ref<PurchaseSkinTab> self = SelfRef<PurchaseSkinTab>();
        if (auto* popups = MenuPopupController::Instance()) {
            // The callback starts Unlock afresh, so the coins and flags are checked again.
            popups->ShowNotEnoughCoinPopup([self] {
                if (auto* tab = self.Get()) tab->Unlock();
            });
        }
        return;
    }
    RandomPick().BindTo(*this);
}

Engine::Task PurchaseSkinTab::RandomPick() {
    std::vector<std::string> locked;
    for (const Scriptable::SkinInfo& info : _skinInfos) {
        if (!UserDataController::IsSkinUnlock(info.skinName)) locked.push_back(info.skinName);
    }
    if (locked.empty()) co_return;
    _isPicking = true;
    ShowUnlockButton(false);
    // Taken before the waits, so the charge matches the price Unlock compared with the coins.
    const int64_t price = _currentValue;
    const int count = static_cast<int>(locked.size());
    // Ten steps of 0.25 make 2.5 seconds of game time; a lone locked skin has nothing to shuffle
    // with and is won at once. The prize is drawn separately below, so the last tile shown need
    // not be it.
    if (count >= 2) {
        for (int step = 0; step < SHUFFLE_STEPS; ++step) {
            if (SkinItem* item = FindItem(locked[Engine::Random::Range(0, count)])) Pick(*item);
            co_await Engine::Delay(SHUFFLE_STEP);
        }
    }
    const std::string prize = locked[Engine::Random::Range(0, count)];
    // The skin and its price change hands together, so leaving the menu now cannot split them.
    UserDataController::BoughtSkin(prize);
    UserDataController::UpdateSelectedSkin(prize);
    CoinController::DecreaseCoin(price);
    UpdateValue();
    InitValue();
    ShowTryNow(false);
    ShowSelected(true);
    _isPicking = false;
    if (SkinItem* item = FindItem(prize)) {
        item->SetUnlock();
        // The prize is owned by now, so this pick previews it and keeps the buy button hidden
        // until a locked tile is picked.
        Pick(*item);
    }
    co_await Engine::Delay(SHUFFLE_STEP);
    if (auto* popups = MenuPopupController::Instance()) popups->ShowUnlockSkinsPopup({prize});
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::PurchaseSkinTab, "PurchaseSkinTab") {
    using UIController::PurchaseSkinTab;
    PurchaseSkinTab::RegisterFields(r);
    r.Field("unlockButton", &PurchaseSkinTab::unlockButton)
        .Field("coinValue", &PurchaseSkinTab::coinValue)
        .Method("Unlock", &PurchaseSkinTab::Unlock);
}
