/*
 * Handles the buttons and switches of a paused level. Restart, home and skip share one path: an ad
 * is shown, its answer asks the level controller for leave, and only then is the result logged or
 * a scene loaded. The controller can refuse, and each caller deals with that itself. Closing lifts
 * the music ducking and toggles the pause. Ad answers may come late, so those that touch the popup
 * hold a reference and check it.
 */
#include "game/ui/pause_popup.h"

#include <spdlog/spdlog.h>

#include "engine/audio/audio.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/audio/sound_manager.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_coins.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/analytics_log_event.h"
#include "game/services/net_work_helper.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/popup_controller.h"
#include "game/ui/settings_popup.h"

namespace UIController::Popup {

using GamePlay::GamePlayController;
using GamePlay::LoadSceneController;
using UserDataModel::UserDataController;
using Vantor::Services::AnalyticsLogEvent;
using Vantor::Services::Ad::NetWorkHelper;

namespace {

void PlayClick() {
    if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayButtonClickSound();
}

void PlayPopupSound() {
    if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayPopupSound();
}

void TogglePause() {
    if (GamePlayController* level = GamePlayController::Instance()) level->TogglePause();
}

// The level is left through its controller, which takes it out of the pause; false when it refuses.
bool LeaveLevel(bool (GamePlayController::*leave)()) {
    // With no level controller there is nothing to refuse, so this counts as having left and the
    // caller goes on to load its scene. Restart, Home and Skip are passed in as member pointers so
    // that all three follow this rule.
    GamePlayController* level = GamePlayController::Instance();
    return !level || (level->*leave)();
}

// Gives 0 when there is no controller; ReStartLevel takes 0 as having no level number to load.
int32_t CurrentLevel() {
    GamePlayController* level = GamePlayController::Instance();
    return level ? level->level : 0;
}

int64_t LevelCoins() { return GamePlay::LevelCoins::Total(); }

}  // namespace

void PausePopup::Init() {
    // Must come before the switches are set: the Invoke calls below reach OnSoundChange and
    // OnMusicChange only once those are bound.
    RegisterEvent();
    // Raise the change even when the state did not move, so the stored switch and the artwork follow.
    if (Engine::Toggle* t = sound.Get()) {
        // Set silently, then reported by hand, so the listeners run exactly once whether or not
        // the state moved. A reporting set followed by Invoke could run them twice.
        t->SetIsOnWithoutNotify(Sound::SoundManager::IsSoundSfx());
        t->onValueChanged.Invoke(t->isOn());
    }
    if (Engine::Toggle* t = music.Get()) {
        t->SetIsOnWithoutNotify(Sound::SoundManager::IsSoundBgm());
        t->onValueChanged.Invoke(t->isOn());
    }
}

void PausePopup::RegisterEvent() {
    if (!FirstRegistration()) return;
    openAction = Bound(&PausePopup::OnStart);
    closeAction = Bound(&PausePopup::OnClose);
    OnClick(closeButton, PlayClick, Bound(&PausePopup::Resume));
    OnClick(continueButton, PlayClick, Bound(&PausePopup::Resume));
    OnClick(restartButton, PlayClick, Bound(&PausePopup::ReStartLevel));
    OnClick(skipButton, PlayClick, Bound(&PausePopup::SkipLevel));
    OnClick(homeButton, PlayClick, Bound(&PausePopup::Home));
    OnClick(settingsButton, PlayClick, Bound(&PausePopup::ShowSettings));
    OnValueChanged(sound, &PausePopup::OnSoundChange);
    OnValueChanged(music, &PausePopup::OnMusicChange);
}

void PausePopup::ShowSettings() {
    SettingsPopup* settings = settingsPopup.Get();
    Vantor::PopUpController::PopupController* layer = popupController();
    // An active settings popup is left alone, since showing it again would push a second entry
    // onto the popup stack. Without a layer there is no stack to show it on.
    if (!settings || !layer || settings->gameObject().activeSelf()) return;
    settings->gameObject().SetActive(true);
    settings->Init();
    settings->Show(*layer);
}

void PausePopup::OnSoundChange(bool isOn) {
    // The setting is stored before the click is played, so the click already falls under the new
    // choice.
    Sound::SoundManager::SetSoundSfx(isOn);
    PlayClick();
}

void PausePopup::OnMusicChange(bool isOn) {
    Sound::SoundManager::SetSoundBgm(isOn);
    PlayClick();
}

void PausePopup::OnStart() {
    // The music goes on, quieter, under the pause, as a phone's game does on a call.
    Engine::Audio::SetGroupDucked(Engine::AudioGroup::Music, true);
    Vantor::PopUpController::PopupBodyAnimation::Open(container.Get(), PlayPopupSound);
}

void PausePopup::OnDisable() {
    // Covers the ways the popup can go without OnClose, such as its scene being unloaded;
    // otherwise the music would stay quiet afterwards.
    Engine::Audio::SetGroupDucked(Engine::AudioGroup::Music, false);
    BasePopup::OnDisable();
}

void PausePopup::OnClose() {
    // Lifted as the closing starts, so the music does not wait for the popup object to be switched
    // off.
    Engine::Audio::SetGroupDucked(Engine::AudioGroup::Music, false);
    Vantor::PopUpController::PopupBodyAnimation::Close(container.Get(), PlayPopupSound);
    TogglePause();
}

void PausePopup::Resume() { Close(); }

void PausePopup::ReStartLevel() {
    Engine::Ref<PausePopup> self = SelfRef<PausePopup>();
    NetWorkHelper::ShowInterstitialAd([self](bool) {
        // Read before leaving, so the log entry and the reload both refer to the level the player
        // was in.
        const int32_t level = CurrentLevel();
        if (!LeaveLevel(&GamePlayController::Restart)) {
            // Refused: a death with no life left to pay for it has become the loss, whose popup follows.
            if (PausePopup* p = self.Get()) p->Close();
            return;
        }
        // Logged only once the controller has agreed, so a refused restart does not add a loss.
        AnalyticsLogEvent::LogLevelLose(level);
        // Level 7 is loaded by its number; 0 falls through to reloading the active scene by name.
        if (level > 0) {
            LoadSceneController::LoadLevel(level);
        } else {
            // A scene whose name holds no level number (a test stage) is itself the level to play again.
            Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveScene().name());
        }
    });
}

void PausePopup::Home() {
    NetWorkHelper::ShowInterstitialAd([](bool) {
        // A refusal changes nothing here and the popup stays open. No reference to the popup is
        // needed, because the menu load replaces the scene.
        if (!LeaveLevel(&GamePlayController::Home)) return;
        LoadSceneController::LoadMenu();
    });
}

void PausePopup::SkipLevel() {
    Engine::Ref<PausePopup> self = SelfRef<PausePopup>();
    NetWorkHelper::ShowRewardedAdInGame(Vantor::Services::Ad::AdPlacement::PAUSE_POPUP_SKIP_LEVEL, {}, {},
                                        [self](bool rewarded) {
                                            // Restart and home ignore the ad's result, but a skip
                                            // has to be earned: without the reward the level stays
                                            // paused.
                                            if (!rewarded) return;
                                            PausePopup* p = self.Get();
                                            // The popup is checked first, so that a late answer
                                            // for a destroyed popup does not take the level out of
                                            // its pause.
                                            if (!p || !LeaveLevel(&GamePlayController::Skip)) return;
                                            p->ForceWin();
                                            // ForceWin can start a scene load or run the advance
                                            // at once, so the reference is asked again instead of
                                            // trusting the earlier pointer.
                                            if ((p = self.Get())) p->Close();
                                        });
}

void PausePopup::ForceWin() {
    // Level and coins are read up front and captured by value, because advance may run later, when
    // the win sound's controller calls it.
    const int32_t level = CurrentLevel();
    const int64_t coins = LevelCoins();
    AnalyticsLogEvent::LogLevelWin(level);
    // Level 3 is the first to go back to the menu; level 2 still takes the direct path below.
    if (level > 2) {
        // The menu shows the win popup for it and credits the coins there.
        UserDataController::SetLevelWin(level, coins);
        LoadSceneController::LoadMenu();
        return;
    }
    // The first two levels go straight on to the next one, as winning them does.
    auto advance = [level, coins] {
        UserDataController::UpdateCoin(coins);
        // The stored level is updated before GetCurrentLevel reads it for the load; the other way
        // round, the level just skipped could be loaded again.
        AnalyticsLogEvent::SerUserMaxLevel(UserDataController::UpdateLevel(level));
        UserDataController::ClearPreviousLevelData();
        LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
    };
    // The sound controller receives advance as its callback. Without one, advance runs directly,
    // so the game moves on in a scene that has no sound.
    if (auto* sound = Sound::SoundGamePlayController::Instance()) {
        sound->PlayWinSound(advance);
    } else {
        advance();
    }
}

}  // namespace UIController::Popup

TWINROLL_COMPONENT(UIController::Popup::PausePopup, "PausePopup") {
    using UIController::Popup::PausePopup;
    PausePopup::RegisterFields(r);
    r.Field("container", &PausePopup::container)
        .Field("sound", &PausePopup::sound)
        .Field("music", &PausePopup::music)
        .Field("closeButton", &PausePopup::closeButton)
        .Field("homeButton", &PausePopup::homeButton)
        .Field("restartButton", &PausePopup::restartButton)
        .Field("skipButton", &PausePopup::skipButton)
        .Field("continueButton", &PausePopup::continueButton)
        .Field("settingsButton", &PausePopup::settingsButton)
        .Field("settingsPopup", &PausePopup::settingsPopup)
        .Method("Resume", &PausePopup::Resume)
        .Method("ReStartLevel", &PausePopup::ReStartLevel)
        .Method("Home", &PausePopup::Home)
        .Method("SkipLevel", &PausePopup::SkipLevel);
}
