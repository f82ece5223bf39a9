/*
 * Builds the lucky wheel, spends free and ad-paid spins, turns the wheel and hands out the prize.
 * Initialized sets the free button from the player's record and builds the segments. A click
 * counts the spin in the record, then Spin picks an index and starts the tween, OnWheelStep sounds
 * the ticks and ShowResult deals with the prize. The index refers to _items, the prizes as shown,
 * from choice to payout. _spinning blocks new spins and rebuilding until ShowResult clears it;
 * _freeReady remembers whether the free button may come back afterwards.
 */
#include "game/ui/spin_popup.h"

#include <cmath>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_menu_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/custom_notification.h"
#include "game/services/net_work_helper.h"
#include "game/ui/lucky_spin_button.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/spin_item.h"

namespace UIController {

using Scriptable::ItemType;
using Scriptable::SpinItemData;
using UserDataModel::UserDataController;
using Vantor::Services::Ad::NetWorkHelper;

namespace {

constexpr const char* COUNTDOWN_ROUTINE = "SpinPopup.CountDown";

void ClickSound() {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayButtonClickSound();
}

// A skin prize already owned pays coins instead.
bool TurnOwnedSkinIntoCoins(SpinItemData& item) {
    // Changes the entry in place and returns true only if it did. A second call on the same entry
    // returns false, as its type is Coin by then, so ShowResult redraws a segment only when the
    // skin became owned after the wheel was built.
    if (item.type != ItemType::Skin || !UserDataController::IsSkinUnlock(std::to_string(item.value))) return false;
    item.type = ItemType::Coin;
    item.value = SpinPopup::OWNED_SKIN_COINS;
    return true;
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (Engine::Button* b = button.Get()) b->SetInteractable(value);
}

}  // namespace

std::string FormatSpinCountdown(Engine::TimeSpan remaining) {
    const int64_t ticks = remaining.Ticks();
    if (ticks <= 0) return "00:00:00";
    // Adding one second less one tick before dividing rounds up, so the last fraction of a second
    // still reads 00:00:01. 3661.5 s becomes 3662 s and reads 01:01:02.
    const int64_t seconds = (ticks + Engine::TimeSpan::TICKS_PER_SECOND - 1) / Engine::TimeSpan::TICKS_PER_SECOND;
    // The remainders below hold each field to two digits, so the text takes eight characters and
    // the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

// Looks the table up on first use and keeps it in data, which shares ownership of what the
// returned pointer refers to. The result is null if no table is found, and the next call then
// searches again.
const Scriptable::LuckySpinData* SpinPopup::Table() {
    if (!data) data = Engine::Assets::FindFirst<Scriptable::LuckySpinData>();
    return data.get();
}

void SpinPopup::RegisterEvent() {
    // Initialized runs at every opening; a second subscription would run each handler twice per
    // click.
    if (!FirstRegistration()) return;
    OnClick(closeButton, Bound(&SpinPopup::OnCloseButtonClick));
    OnClick(adSpinButton, Bound(&SpinPopup::OnAdSpinButtonClick));
    OnClick(freeSpinButton, Bound(&SpinPopup::OnFreeSpinButtonClick));
}

void SpinPopup::Initialized() {
    RegisterEvent();
    _lastIndex = 0;
    // Read afresh at every opening, even while the wheel turns: SetFreeSpinAvailable then leaves
    // the button off because _spinning is still set.
    if (UserDataController::IsSpinAvailable()) {
        SetFreeSpinAvailable();
    } else {
        SetOnCountDown();
    }
    // A wheel still turning from the last opening keeps its segments; its prize is still to come.
    if (!_spinning) BuildSegments();
}

void SpinPopup::BuildSegments() {
    Engine::RectTransform* roll = rollObj.Get();
    if (!roll) return;
    for (Engine::GameObject* child : roll->gameObject().children()) Engine::Destroy(child);
    _itemList.clear();
    _items.clear();
    // A copy, because the loop below rewrites owned skins as coins and the shared table must keep
    // its own entries. Without a table the list stays empty and no segment is made.
    if (const Scriptable::LuckySpinData* table = Table()) _items = table->data;
    for (size_t i = 0; i < _items.size(); ++i) {
        SpinItemData& entry = _items[i];
        TurnOwnedSkinIntoCoins(entry);
        Engine::GameObject* object = itemTemplate.Instantiate(&roll->gameObject());
        SpinItem* item = object ? object->GetComponent<SpinItem>() : nullptr;
        if (!item) {
            spdlog::error("SpinPopup: the segment template '{}' makes no SpinItem", itemTemplate.name());
            if (object) Engine::Destroy(object);
            continue;
        }
        object->transform().SetLocalPosition({0, 0, 0});
        object->transform().SetLocalScale({1, 1, 1});
        // Segment 0 sits at 67.5 degrees, segment 3 at 202.5 and segment 7 at 382.5, which is 22.5
        // and one step short of segment 0. Spin relies on this same layout to bring a segment
        // under the pointer.
        object->transform().SetLocalRotation(FIRST_SEGMENT_ANGLE + SEGMENT_ANGLE * static_cast<float>(i));
        item->Init(entry);
        if (!segmentColors.empty()) {
            // Each colour list repeats at its own length: with three centre colours, segment 4
            // takes colour 1. Without rim colours the slice is one flat colour.
            const Engine::Color inner = segmentColors[i % segmentColors.size()];
            const Engine::Color rim = segmentRimColors.empty() ? inner : segmentRimColors[i % segmentRimColors.size()];
            item->SetColors(inner, rim);
        }
        _itemList.push_back(item->SelfRef<SpinItem>());
    }
}

void SpinPopup::SetFreeSpinAvailable() {
    // Kept apart from the button's state, because the button stays off during a turn. If the wait
    // ends in that time, ShowResult uses this flag to switch it on.
    _freeReady = true;
    Engine::Routines::Stop(*this, COUNTDOWN_ROUTINE);
    ShowCountdown(false);
    SetInteractable(freeSpinButton, !_spinning);
    if (Engine::Text* t = spinRemain.Get()) {
        t->SetText(FREE_SPIN_TEXT);
        t->color = normalColor;
    }
    if (Engine::Button* b = freeSpinButton.Get()) {
        if (auto* image = b->gameObject().GetComponent<Engine::Image>()) image->SetGrayscale(false);
    }
}

void SpinPopup::SetOnCountDown() {
    _freeReady = false;
    SetInteractable(freeSpinButton, false);
    if (Engine::Text* t = spinRemain.Get()) {
        t->SetText(FREE_SPIN_TEXT);
        t->color = coolDownColor;
    }
    if (Engine::Button* b = freeSpinButton.Get()) {
        if (auto* image = b->gameObject().GetComponent<Engine::Image>()) image->SetGrayscale(true);
    }
    if (Engine::Text* t = timeRemain.Get()) {
        t->color = coolDownColor;
        t->SetText(FormatSpinCountdown(UserDataController::GetSpinCooldownRemaining()));
    }
    ShowCountdown(true);
    // Stopping the old routine first leaves a single countdown running, however often this is
    // called: at an opening, on a stale click or after a free spin.
    Engine::Routines::Stop(*this, COUNTDOWN_ROUTINE);
    Engine::Routines::Start(*this, CountDown(), COUNTDOWN_ROUTINE);
}

void SpinPopup::ShowCountdown(bool shown) {
    if (Engine::Text* t = timeRemain.Get()) t->gameObject().SetActive(shown);
    if (Engine::GameObject* box = timeRemainBox.Get()) box->SetActive(shown);
}

// Reads the remaining time from the record on every pass instead of subtracting a second, so late
// wake-ups add up to no error. The delay runs in real time and does not depend on the game's time
// scale. The loop ends once a free spin is due; SetOnCountDown starts the next one.
Engine::Task SpinPopup::CountDown() {
    while (true) {
        // The same rule as the record's: a free spin waits exactly when the record says so.
        if (UserDataController::IsSpinAvailable()) {
            SetFreeSpinAvailable();
            co_return;
        }
        if (Engine::Text* t = timeRemain.Get()) {
            t->SetText(FormatSpinCountdown(UserDataController::GetSpinCooldownRemaining()));
        }
        co_await Engine::Delay(1.0f, Engine::TimeMode::Real);
    }
}

void SpinPopup::OnCloseButtonClick() {
    ClickSound();
    Close();
}

void SpinPopup::OnFreeSpinButtonClick() {
    if (_spinning) return;
    // The button may be stale (the clock was set back while it showed): the record decides.
    if (!UserDataController::IsSpinAvailable()) {
        SetOnCountDown();
        return;
    }
    // The order matters. The record is updated first because Spin reads the total to choose the
    // prize and SetOnCountDown reads the new cooldown. SetOnCountDown also clears _freeReady, so
    // the free button stays off when the wheel stops.
    UserDataController::Spin(true);
    Spin();
    if (auto* reminders = Notification::CustomNotification::Instance()) reminders->SetLuckySpinReminder();
    SetOnCountDown();
    if (auto* badge = LuckySpinButton::Instance()) badge->CheckTime();
}

void SpinPopup::OnAdSpinButtonClick() {
    if (_spinning) return;
    ClickSound();
    // The ad's result may arrive after the popup is gone, so the callback holds a Ref and looks
    // the popup up again. The spin is counted there, after a successful ad, and not at the click.
    Engine::Ref<SpinPopup> self = SelfRef<SpinPopup>();
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::SPIN, {}, {}, [self](bool result) {
        SpinPopup* popup = self.Get();
        // A failed or unfinished ad earns nothing; a wheel already turning is not turned twice.
        if (!result || !popup || popup->_spinning) return;
        UserDataController::Spin(false);
        popup->Spin();
    });
}

void SpinPopup::SetSpinButtonsInteractable(bool value) {
    SetInteractable(adSpinButton, value);
    // After a free spin ShowResult passes true while _freeReady is false: the ad button comes back
    // and the free one stays off.
    SetInteractable(freeSpinButton, value && _freeReady);
}

void SpinPopup::Spin() {
    Engine::RectTransform* roll = rollObj.Get();
    const int64_t spinNumber = UserDataController::GetTotalSpin();
    // The choice is made over the prizes as shown, wrapped in a temporary table, so the index fits
    // _items and not a table that may differ from it.
    Scriptable::LuckySpinData shown;
    shown.data = _items;
    int index = shown.ChooseIndex(spinNumber);
    if (index < 0 || !roll) {
        spdlog::error("SpinPopup: the wheel has no segment a spin can land on");
        return;
    }
    _spinning = true;
    SetSpinButtonsInteractable(false);
    // Start from the same look within one turn, so every spin makes its full turns.
    float start = std::fmod(roll->transform().localRotation(), 360.0f);
    // fmod keeps the sign of its input: a wheel resting at -3712.5 gives -112.5, and adding a turn
    // makes it 247.5, the same look within 0 to 360.
    if (start < 0) start += 360.0f;
    roll->transform().SetLocalRotation(start);
    _tickReference = start;
    // Turns the wheel by whole turns plus whatever brings the segment's centre to 90 degrees. For
    // index 3 the target is -135 - 3600 + 22.5 = -3712.5; the segment's own 202.5 makes that
    // -3510, which is 90 once ten turns are added back.
    const float target = -SEGMENT_ANGLE * static_cast<float>(index) - 360.0f * SPIN_TURNS +
                         (90.0f - FIRST_SEGMENT_ANGLE);
    Engine::Ref<SpinPopup> self = SelfRef<SpinPopup>();
    Engine::UITweens::RotateTo(*roll, target, SPIN_SECONDS, Engine::TimeMode::Scaled, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::InOutCubic)
        .OnUpdate([self] {
            if (SpinPopup* popup = self.Get()) popup->OnWheelStep();
        })
        .OnComplete([self, index] {
            if (SpinPopup* popup = self.Get()) popup->ShowResult(index);
        });
    _lastIndex = index;
}

void SpinPopup::OnWheelStep() {
    Engine::RectTransform* roll = rollObj.Get();
    if (!roll) return;
    const float angle = roll->transform().localRotation();
    // One tick per segment boundary that passes the pointer.
    while (_tickReference - angle >= SEGMENT_ANGLE) {
        _tickReference -= SEGMENT_ANGLE;
        ++_ticks;
        if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlaySpinSound();
    }
}

void SpinPopup::ShowResult(int index) {
    // Cleared before the buttons are set and before the range check, so the wheel can be used
    // again even if the index is not valid.
    _spinning = false;
    SetSpinButtonsInteractable(true);
    if (index < 0 || index >= static_cast<int>(_items.size())) return;
    // A reference, so a skin turned into coins here also changes _items, and items() keeps
    // matching the redrawn segment.
    SpinItemData& prize = _items[index];
    if (TurnOwnedSkinIntoCoins(prize)) {
        if (index < static_cast<int>(_itemList.size())) {
            if (SpinItem* item = _itemList[index].Get()) item->Init(prize);
        }
    }
    MenuPopupController* popups = MenuPopupController::Instance();
    using Type = PurchaseSuccessPopup::PurchaseType;
    switch (prize.type) {
        case ItemType::Skin:
            if (popups) {
                popups->ShowCongratsPopup(std::to_string(prize.value));
            }
            break;
        case ItemType::Coin:
        case ItemType::Heart: {
            const Type type = prize.type == ItemType::Coin ? Type::FreeCoin : Type::FreeLife;
            if (popups) {
                popups->ShowPurchaseSuccessDoubleValue(type, prize.value);
            } else {
                // The menu's popups are gone: the prize still goes out.
                PurchaseSuccessPopup::Grant(type, prize.value, nullptr, {});
            }
            break;
        }
    }
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SpinPopup, "SpinPopup") {
    using UIController::SpinPopup;
    SpinPopup::RegisterFields(r);
    // The two required fields are the ones no segment can be built without; the labels and the
    // countdown box are tested for null at each use. The table is not registered, so it comes from
    // code or from Table.
    r.Field("itemTemplate", &SpinPopup::itemTemplate, {.required = true})
        .Field("rollObj", &SpinPopup::rollObj, {.required = true})
        .Field("timeRemain", &SpinPopup::timeRemain)
        .Field("timeRemainBox", &SpinPopup::timeRemainBox)
        .Field("spinRemain", &SpinPopup::spinRemain)
        .Field("closeButton", &SpinPopup::closeButton)
        .Field("adSpinButton", &SpinPopup::adSpinButton)
        .Field("freeSpinButton", &SpinPopup::freeSpinButton)
        .Field("normalColor", &SpinPopup::normalColor)
        .Field("coolDownColor", &SpinPopup::coolDownColor)
        .Field("segmentColors", &SpinPopup::segmentColors)
        .Field("segmentRimColors", &SpinPopup::segmentRimColors)
        .Method("OnCloseButtonClick", &SpinPopup::OnCloseButtonClick)
        .Method("OnAdSpinButtonClick", &SpinPopup::OnAdSpinButtonClick)
        .Method("OnFreeSpinButtonClick", &SpinPopup::OnFreeSpinButtonClick);
}
