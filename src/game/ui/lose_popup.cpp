/*
 * Handles the three ways on from a lost level: revive, replay or leave for the menu. Init resets
 * the popup and, on its first run, binds the buttons and the open, open-complete and close
 * actions; the open-complete action then starts CountDown, which unlocks replay at its end.
 * Leaving, replaying and reviving each call LogicalResume before they load a scene or revive the
 * character. Waits and panel fades run on real time, because game time stands still while the
 * level is stopped.
 */
#include "game/ui/lose_popup.h"

#include <string>

#include "engine/async/awaitables.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/config/config.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/life_controller.h"
#include "game/ui/popup_body_animation.h"

namespace UIController::Popup {

using Engine::Ease;
using Engine::TimeMode;
using GamePlay::GamePlayController;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

namespace {

void PlayClick() {
    if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayButtonClickSound();
}

void PlayPopupSound() {
    if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayPopupSound();
}

void LogicalResume() {
    if (GamePlayController* level = GamePlayController::Instance()) level->LogicalResume();
}

Engine::Image* ImageOf(Engine::Button* button) {
    return button ? button->GetComponent<Engine::Image>() : nullptr;
}

}  // namespace

// Has to run before the show animation ends, because OnStartComplete starts the countdown with the
// generation and the start number set here.
void LosePopup::Init() {
    RegisterEvent();
    _remainTime = CountDownTime;
    ++_generation;
    if (Engine::Button* replay = replayButton.Get()) {
        if (Engine::Image* image = ImageOf(replay)) {
            // A fade left over from an earlier show would go on raising the alpha that is set to
            // one half below.
            Engine::Tweens::Kill(static_cast<Engine::Graphic*>(image));  // colour tweens are keyed by the graphic
            image->color = Engine::Color(1, 1, 1, 0.5f);
        }
        replay->SetInteractable(false);
    }
    for (Engine::CanvasGroup* group : {countTimeObject.Get(), loseObject.Get()}) {
        if (!group) continue;
        // The same holds for the panels: CountDown's fades may still be running on them when the
        // popup is shown again.
        Engine::Tweens::Kill(group);
        group->SetAlpha(0);
    }
    if (Engine::Text* label = addLifeText.Get()) label->SetText("+" + std::to_string(GamePlay::Config::REWARDED_FREE_LIFE));
}

void LosePopup::RegisterEvent() {
    // Init comes here for every show, but the handlers may be added only once; otherwise one click
    // on replay would restart the level several times.
    if (!FirstRegistration()) return;
    openAction = Bound(&LosePopup::OnStart);
    closeAction = Bound(&LosePopup::OnClose);
    openCompleteAction = Bound(&LosePopup::OnStartComplete);
    OnClick(closeButton, PlayClick, Bound(&LosePopup::Home));
    OnClick(replayButton, PlayClick, Bound(&LosePopup::RestartLevel));
    OnClick(addLifeButton, PlayClick, Bound(&LosePopup::AddLife));
}

void LosePopup::OnStart() { Body::Open(container.Get(), PlayPopupSound); }

void LosePopup::OnClose() {
    Body::Close(container.Get(), PlayPopupSound);
    // The back key closes the top popup; on a lost level that would leave a stopped level with a dead
    // ball and no way on, so it leaves like the close button does (only from a popup the player sees).
    if (Engine::Input::backKeyReleased() && gameObject().activeSelf()) Home();
}

void LosePopup::OnStartComplete() { CountDown(_generation).BindTo(*this); }

Engine::Task LosePopup::CountDown(uint32_t generation) {
    Engine::Ref<LosePopup> self = SelfRef<LosePopup>();
    // True while this countdown still belongs to the popup's latest show.
    auto current = [self, generation]() -> LosePopup* {
        // Gives null when the popup is gone or shown anew: a countdown started with generation 1
        // gets null as soon as another Init has made it 2.
        LosePopup* p = self.Get();
        return p && p->_generation == generation ? p : nullptr;
    };
    // Nothing has been awaited yet, so members can be used directly here. After a wait the popup
    // may be gone, and it is reached through current() instead.
    if (Engine::CanvasGroup* group = countTimeObject.Get()) {
        Engine::UITweens::FadeTo(*group, 1, COUNT_FADE, TimeMode::Real).SetEase(Ease::Linear);
    }
    // Starting from 3, the numbers 3, 2, 1 and 0 each stay for one second, so replay unlocks after
    // four seconds. Only the copy i counts down; remainTime() keeps returning 3.
    for (int32_t i = _remainTime; i >= 0; --i) {
        LosePopup* p = current();
        if (!p) co_return;
        if (Engine::Text* digit = p->countDownText.Get()) digit->SetText(std::to_string(i));
        co_await Engine::Delay(1.0f, TimeMode::Real);
    }
    // The wait after the 0 needs its own check, as the loop ends without making another one.
    LosePopup* p = current();
    if (!p) co_return;
    if (Engine::CanvasGroup* group = p->countTimeObject.Get()) {
        Engine::UITweens::FadeTo(*group, 0, COUNT_FADE, TimeMode::Real).SetEase(Ease::Linear);
    }
    if (Engine::CanvasGroup* group = p->loseObject.Get()) {
        Engine::UITweens::FadeTo(*group, 1, COUNT_FADE, TimeMode::Real).SetEase(Ease::Linear);
    }
    if (Engine::Button* replay = p->replayButton.Get()) {
        // The button accepts clicks from here on, while its image is still fading in for another
        // 0.35 s.
        replay->SetInteractable(true);
        if (Engine::Image* image = ImageOf(replay)) {
            Engine::UITweens::FadeTo(*image, 1, REPLAY_FADE, TimeMode::Real).SetEase(Ease::Linear);
        }
    }
}

void LosePopup::Home() { GoHome().BindTo(*this); }

Engine::Task LosePopup::GoHome() {
    co_await Engine::Delay(HOME_WAIT, TimeMode::Real);
    // Resumed only after the wait, so the level stays stopped while the click sound starts.
    LogicalResume();
    GamePlay::LoadSceneController::LoadMenu();
}

void LosePopup::RestartLevel() {
    LogicalResume();
    GamePlayController* level = GamePlayController::Instance();
    // Level 12, for example, is loaded again by its number; a level of 0 or a missing controller
    // leads to the scene name instead.
    if (level && level->level > 0) {
        GamePlay::LoadSceneController::LoadLevel(level->level);
    } else {
        // A scene whose name holds no level number (a test stage) is itself the level to play again.
        Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveScene().name());
    }
}

void LosePopup::AddLife() {
    Engine::Ref<LosePopup> self = SelfRef<LosePopup>();
    Vantor::Services::Ad::NetWorkHelper::ShowRewardedAdInGame(
        Vantor::Services::Ad::AdPlacement::LOSE_POPUP_ADD_HEART, {}, {}, [self](bool rewarded) {
            // Without a reward nothing is changed: the popup stays open and its other buttons go
            // on working.
            if (!rewarded) return;
            LosePopup* p = self.Get();
            if (!p) return;
            LogicalResume();
            const int64_t lives = GamePlay::Config::REWARDED_FREE_LIFE;
            if (LifeController* counter = LifeController::Instance()) {
                // Both branches end in UserDataController::UpdateLife, so the lives are stored
                // once whichever is taken; with a counter enabled, the record's change event also
                // animates it.
                counter->Addlife(lives);
            } else {
                UserDataModel::UserDataController::UpdateLife(lives);  // no counter on screen: store it anyway
            }
            if (GamePlayController* level = GamePlayController::Instance()) level->SetCharacterRevive();
            if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->ResumeBgm();
            // Looked up again because the calls above run code outside this class, which may have
            // destroyed the popup since the first check.
            if ((p = self.Get())) p->Close();
        });
}

}  // namespace UIController::Popup

TWINROLL_COMPONENT(UIController::Popup::LosePopup, "LosePopup") {
    using UIController::Popup::LosePopup;
    LosePopup::RegisterFields(r);
    r.Field("container", &LosePopup::container)
        .Field("closeButton", &LosePopup::closeButton)
        .Field("replayButton", &LosePopup::replayButton)
        .Field("addLifeButton", &LosePopup::addLifeButton)
        .Field("countTimeObject", &LosePopup::countTimeObject)
        .Field("loseObject", &LosePopup::loseObject)
        .Field("countDownText", &LosePopup::countDownText)
        .Field("addLifeText", &LosePopup::addLifeText)
        .Method("Home", &LosePopup::Home)
        .Method("RestartLevel", &LosePopup::RestartLevel)
        .Method("AddLife", &LosePopup::AddLife);
}
