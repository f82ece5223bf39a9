/*
 * Gives the menu its named sounds, each sent as a one-shot through the base class's effect pool,
 * and asks for the menu's music at start. Unlike the level's manager, it leaves the music playing
 * under the win jingle and takes no completion actions.
 */
#include "game/audio/sound_menu_controller.h"

#include "engine/audio/audio_clip_codec.h"

namespace Sound {

void SoundMenuController::Awake() {
    if (!_instance.Get()) _instance = SelfRef<SoundMenuController>();
}

// On coming back from a level, this also resumes music that a loss left paused.
void SoundMenuController::Start() { PlayBgm(backgroundMusic); }

void SoundMenuController::PlayPopupSound() { PlaySfx(popupSound); }

void SoundMenuController::PlayWinSound() { PlaySfx(RandomClip(winSounds)); }

void SoundMenuController::PlaySpinSound() { PlaySfx(spinSound); }

void SoundMenuController::PlayCashSound() { PlaySfx(cashSound); }

}  // namespace Sound

TWINROLL_COMPONENT(Sound::SoundMenuController, "SoundMenuController") {
    // Content sets the base's sfxPrefab and buttonClickSound on this type through this call.
    Sound::SoundManager::RegisterFields(r);
    r.Field("popupSound", &Sound::SoundMenuController::popupSound)
        .Field("backgroundMusic", &Sound::SoundMenuController::backgroundMusic)
        .Field("winSounds", &Sound::SoundMenuController::winSounds)
        .Field("cashSound", &Sound::SoundMenuController::cashSound)
        .Field("spinSound", &Sound::SoundMenuController::spinSound)
        .Method("PlayPopupSound", &Sound::SoundMenuController::PlayPopupSound)
        .Method("PlayWinSound", &Sound::SoundMenuController::PlayWinSound)
        .Method("PlaySpinSound", &Sound::SoundMenuController::PlaySpinSound)
        .Method("PlayCashSound", &Sound::SoundMenuController::PlayCashSound);
}
