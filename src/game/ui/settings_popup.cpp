/*
 * Keeps two volume sliders and their percentage labels in step with SoundManager, which holds the
 * actual values. Init copies the stored volumes into the widgets before a show; afterwards each
 * slider movement writes its volume back and refreshes its own label. The popup keeps no copy of
 * either volume, so there is nothing to confirm or undo on closing.
 */
#include "game/ui/settings_popup.h"

#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/audio/sound_manager.h"
#include "game/ui/popup_body_animation.h"

namespace UIController::Popup {
namespace {

// Rounds to the nearest whole percent: 0.756 becomes "76%", where a plain cast would give 75.
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%"; }

void PlayPopupSound() {
    if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayPopupSound();
}

}  // namespace

void SettingsPopup::RegisterEvent() {
    // Init may run for every show, but the listeners are added only the first time; otherwise one
    // movement would call its handler several times.
    if (!FirstRegistration()) return;
    openAction = Bound(&SettingsPopup::OnStart);
    closeAction = Bound(&SettingsPopup::OnClose);
    OnValueChanged(soundSlider, &SettingsPopup::OnSoundVolume);
    OnValueChanged(musicSlider, &SettingsPopup::OnMusicVolume);
    OnClick(closeButton, Bound(&SettingsPopup::Close));
    OnClick(doneButton, Bound(&SettingsPopup::Close));
}

void SettingsPopup::OnStart() { Vantor::PopUpController::PopupBodyAnimation::Open(container.Get(), PlayPopupSound); }

void SettingsPopup::OnClose() { Vantor::PopUpController::PopupBodyAnimation::Close(container.Get(), PlayPopupSound); }

void SettingsPopup::Init() {
    RegisterEvent();
    // Set without notifying, so that loading a stored volume does not come back through the change
    // handlers as if the player had moved the slider. The labels therefore have to be filled
    // separately below.
    if (Engine::Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(Sound::SoundManager::SfxVolume());
    if (Engine::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(Sound::SoundManager::BgmVolume());
    if (Engine::Text* t = soundValue.Get()) t->text = Percent(Sound::SoundManager::SfxVolume());
    if (Engine::Text* t = musicValue.Get()) t->text = Percent(Sound::SoundManager::BgmVolume());
}

void SettingsPopup::OnSoundVolume(float volume) {
    Sound::SoundManager::SetSfxVolume(volume);
    // The label reads the volume back instead of using the argument, so it shows what SoundManager
    // holds after the change.
    if (Engine::Text* t = soundValue.Get()) t->text = Percent(Sound::SoundManager::SfxVolume());
}

void SettingsPopup::OnMusicVolume(float volume) {
    Sound::SoundManager::SetBgmVolume(volume);
    if (Engine::Text* t = musicValue.Get()) t->text = Percent(Sound::SoundManager::BgmVolume());
}

}  // namespace UIController::Popup

TWINROLL_COMPONENT(UIController::Popup::SettingsPopup, "SettingsPopup") {
    using UIController::Popup::SettingsPopup;
    SettingsPopup::RegisterFields(r);
    r.Field("container", &SettingsPopup::container)
        .Field("soundSlider", &SettingsPopup::soundSlider)
        .Field("musicSlider", &SettingsPopup::musicSlider)
        .Field("soundValue", &SettingsPopup::soundValue)
        .Field("musicValue", &SettingsPopup::musicValue)
        .Field("closeButton", &SettingsPopup::closeButton)
        .Field("doneButton", &SettingsPopup::doneButton);
}
