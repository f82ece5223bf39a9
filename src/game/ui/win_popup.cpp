/*
 * Turns a stored win into coins and a new current level, with its screen animated alongside.
 * Initialized copies the result, fills the texts, then starts the fireworks and a coroutine that
 * waits, updates the record and credits the coins. OnOpen, bound as the open action, handles
 * sounds and button growth separately. The coroutine and the ad callback share _creditedCoin, so
 * doubling pays the same amount a second time, while _doubled limits that to once per opening.
 */
#include "game/ui/win_popup.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_menu_controller.h"
#include "game/config/config.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/firework_show.h"
#include "game/services/ad_placement.h"
#include "game/services/analytics_log_event.h"
#include "game/services/net_work_helper.h"
#include "game/ui/coin_controller.h"
#include "game/ui/menu_scene.h"

namespace UIController {

using Engine::Ease;
using GamePlay::Config;
using UserDataModel::UserDataController;
using Vantor::Services::AnalyticsLogEvent;
using Vantor::Services::Ad::NetWorkHelper;

namespace {

void ClickSound() {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayButtonClickSound();
}

// Running tweens are killed first, since a pulse or growth still in progress would overwrite the
// new scale. A null rect is accepted, so callers can pass on a missing button.
void SetScale(Engine::RectTransform* rect, float s) {
    if (!rect) return;
    Engine::Tweens::Kill(&rect->transform());
    rect->transform().SetLocalScale({s, s, s});
}

// The bonus of a first win only; a replayed older level earns just its own coins.
int64_t Credited(const UserDataModel::LastLevelInfo& result, bool firstWin) {
    return result.lastCoin + (firstWin ? Config::WIN_REWARD_COIN : 0);
}

}  // namespace

Engine::RectTransform* WinPopup::Rect(Engine::Button* button) const {
    return button ? button->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

void WinPopup::Initialized() {
    if (const UserDataModel::LastLevelInfo* stored = UserDataController::GetLastLevelData()) {
        // A copy is kept because UpdateDb clears the stored result while the crediting and the
        // texts still need it.
        _lastLevel = *stored;
    } else {
        // Nothing waits to be shown: an empty result credits nothing and advances nothing.
        spdlog::warn("WinPopup opened without a won level in the record; it credits nothing");
        _lastLevel = {};
    }
    _doubled = false;
    // The record has not advanced yet, so a first win shows as the won level equalling the current
    // one: with current level 7, winning 7 adds the bonus and replaying 3 does not.
    _creditedCoin = Credited(_lastLevel, _lastLevel.lastLevelWin == UserDataController::GetCurrentLevel());
    if (Engine::Text* t = levelText.Get()) t->SetText("Level " + std::to_string(_lastLevel.lastLevelWin));
    if (Engine::Text* t = coinText.Get()) t->SetText(std::to_string(_creditedCoin));
    if (Engine::Text* t = doubleCoinText.Get()) t->SetText(std::to_string(2 * _creditedCoin));
    if (Engine::Button* x2 = x2CoinButton.Get()) {
        // Each opening offers the double again.
        x2->SetInteractable(true);
    }
    // Must run before the colour is put back below: the first registration reads _x2Color from the
    // button's image.
    RegisterEvent();
    if (Engine::Button* x2 = x2CoinButton.Get()) {
        if (auto* image = x2->gameObject().GetComponent<Engine::Image>()) image->color = _x2Color;
    }
    Engine::Routines::Start(*this, _fireworks.Run(gameObject(), firework), "SpawnFireWork");
    IncreaseCoinEffect().BindTo(*this);
}

void WinPopup::RegisterEvent() {
    // Later openings stop here, so the click handlers are not added twice and a greyed button's
    // colour is not taken for its own.
    if (!FirstRegistration()) return;
    if (Engine::Button* x2 = x2CoinButton.Get()) {
        if (auto* image = x2->gameObject().GetComponent<Engine::Image>()) _x2Color = image->color;
    }
    openAction = Bound(&WinPopup::OnOpen);
    closeAction = [] {
        if (auto* menu = MenuScene::Instance()) menu->ShowBottomRight();
    };
    OnClick(homeButton, ClickSound, Bound(&WinPopup::Home));
    OnClick(x2CoinButton, ClickSound, Bound(&WinPopup::DoubleCoin));
    OnClick(nextLevelButton, ClickSound, Bound(&WinPopup::NextLevel));
}

void WinPopup::OnOpen() {
    if (auto* sound = Sound::SoundMenuController::Instance()) {
        sound->PlayPopupSound();
        sound->PlayWinSound();
    }
    Engine::RectTransform* ribbonRect = ribbon.Get();
    Engine::RectTransform* x2 = Rect(x2CoinButton.Get());
    Engine::RectTransform* next = Rect(nextLevelButton.Get());
    SetScale(ribbonRect, 0);
    SetScale(x2, 0);
    SetScale(next, 0);
    if (next) next->gameObject().SetActive(true);

    if (ribbonRect) Engine::UITweens::ScaleTo(*ribbonRect, {1, 1, 1}, GROW_DURATION);
    if (x2) {
        // The completion runs later, when the button may be gone, so it holds a Ref and checks it
        // instead of keeping a raw pointer.
        Engine::Ref<Engine::RectTransform> weak = x2->SelfRef<Engine::RectTransform>();
        Engine::UITweens::ScaleTo(*x2, {1, 1, 1}, GROW_DURATION).OnComplete([weak] {
            if (Engine::RectTransform* r = weak.Get()) {
                // Started only once the growth has ended, so two tweens never drive the scale
                // together; it then swings between 1 and 1.1 without end until SetScale kills it.
                Engine::UITweens::ScaleTo(*r, {PULSE_SCALE, PULSE_SCALE, PULSE_SCALE}, GROW_DURATION)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Yoyo);
            }
        });
    }
    if (next) {
        // With the delay of 2.5 s and growth of 0.5 s, the button reaches full size 3 real seconds
        // after opening, even if game time is slowed.
        Engine::UITweens::ScaleTo(*next, {1, 1, 1}, GROW_DURATION, Engine::TimeMode::Real).SetDelay(NEXT_LEVEL_DELAY);
    }
}

void WinPopup::UpdateDb() {
    const int32_t level = UserDataController::UpdateLevel(_lastLevel.lastLevelWin);
    AnalyticsLogEvent::SerUserMaxLevel(level);
    UserDataController::ClearPreviousLevelData();
}

Engine::Task WinPopup::IncreaseCoinEffect() {
    // Read before UpdateDb, as the comparison below needs the level from before the advance.
    const int32_t before = UserDataController::GetCurrentLevel();
    co_await Engine::Delay(CREDIT_DELAY);
    UpdateDb();
    const int32_t now = UserDataController::GetCurrentLevel();
    if (Engine::Text* t = nextLevelText.Get()) t->SetText("LEVEL " + std::to_string(now));
    // Settles the bonus by what the record did: going from 7 to 8 counts as a first win, staying
    // at 7 as a replay.
    _creditedCoin = Credited(_lastLevel, now == before + 1);
    CoinController::IncreaseCoin(nullptr, _creditedCoin);
    co_await Engine::Delay(COUNT_WAIT);
}

void WinPopup::DoubleCoin() {
    // The ad may report after the popup is destroyed; the Ref then yields null and the callback
    // does nothing.
    Engine::Ref<WinPopup> self = SelfRef<WinPopup>();
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::DOUBLE_COIN, {}, {}, [self](bool result) {
        WinPopup* p = self.Get();
        if (!result || !p || p->_doubled) return;
        // One double per win, however many ads report.
        p->_doubled = true;
        Engine::Button* x2 = p->x2CoinButton.Get();
        Engine::RectTransform* rect = p->Rect(x2);
        if (x2) {
            x2->SetInteractable(false);
            if (auto* image = x2->gameObject().GetComponent<Engine::Image>()) image->color = Engine::Color(1, 1, 1, 0.5f);
        }
        // Ends the endless pulse and leaves the disabled button at its normal size.
        SetScale(rect, 1);
        // Adds the credited amount once more, not twice: 50 coins from the win and 50 here make
        // the 100 shown in doubleCoinText.
        CoinController::IncreaseCoin(rect, p->_creditedCoin);
    });
}

// The level is looked up at the press, so after UpdateDb it is the advanced one, and a replayed
// old level leads back to the player's current level.
void WinPopup::NextLevel() { GamePlay::LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel()); }

void WinPopup::Home() {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->Pause(false);
    Close();
}

void WinPopup::OnDestroy() { _fireworks.Stop(); }

}  // namespace UIController

TWINROLL_COMPONENT(UIController::WinPopup, "WinPopup") {
    using UIController::WinPopup;
    WinPopup::RegisterFields(r);
    r.Field("levelText", &WinPopup::levelText)
        .Field("nextLevelText", &WinPopup::nextLevelText)
        .Field("doubleCoinText", &WinPopup::doubleCoinText)
        .Field("coinText", &WinPopup::coinText)
        .Field("homeButton", &WinPopup::homeButton)
        .Field("x2CoinButton", &WinPopup::x2CoinButton)
        .Field("nextLevelButton", &WinPopup::nextLevelButton)
        .Field("ribbon", &WinPopup::ribbon)
        .Field("firework", &WinPopup::firework)
        .Method("DoubleCoin", &WinPopup::DoubleCoin)
        .Method("NextLevel", &WinPopup::NextLevel);
}
