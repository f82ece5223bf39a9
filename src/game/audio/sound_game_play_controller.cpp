/*
 * Gives a level its named sounds by sending clips through the base class's effect pool, and ties
 * the win and lose jingles to the music. Both jingles pause the music first; a win resumes it when
 * the jingle ends, while after a loss it waits for ResumeBgm or the next PlayBgm.
 */
#include "game/audio/sound_game_play_controller.h"

#include "engine/audio/audio_clip_codec.h"
#include "game/audio/bgm_audio.h"

namespace Sound {

void SoundGamePlayController::Awake() {
    // A Ref to a destroyed manager reads as null, so a later level's manager can take the place.
    if (!_instance.Get()) _instance = SelfRef<SoundGamePlayController>();
}

void SoundGamePlayController::Start() { PlayBgm(backgroundMusic); }

void SoundGamePlayController::PlayPopupSound() { PlaySfx(popupSound); }

void SoundGamePlayController::PlayChangeTargetSound() { PlaySfx(buttonChangeTargetSound); }

void SoundGamePlayController::PlayWinSound(std::function<void()> oncomplete) {
    Pause(true);
    PlaySfx(ballWinSound);
    // Only this sound carries the completion; the ball's sound, on its own player, may still be
    // ringing.
    PlaySfx(RandomClip(winSounds), false, 0, [oncomplete = std::move(oncomplete)] {
        // Looked up now, not captured: the music player may have changed while the jingle played.
        if (BgmAudio* music = BgmAudio::Instance()) music->Resume();
        if (oncomplete) oncomplete();
    });
}

void SoundGamePlayController::PlayLoseSound(std::function<void()> oncomplete) {
    Pause(true);
    PlaySfx(RandomClip(loseSound), false, 0, std::move(oncomplete));
}

void SoundGamePlayController::ResumeBgm() { Pause(false); }

}  // namespace Sound

TWINROLL_COMPONENT(Sound::SoundGamePlayController, "SoundGamePlayController") {
    Sound::SoundManager::RegisterFields(r);
    r.Field("backgroundMusic", &Sound::SoundGamePlayController::backgroundMusic)
        .Field("winSounds", &Sound::SoundGamePlayController::winSounds)
        .Field("loseSound", &Sound::SoundGamePlayController::loseSound)
        .Field("popupSound", &Sound::SoundGamePlayController::popupSound)
        .Field("buttonChangeTargetSound", &Sound::SoundGamePlayController::buttonChangeTargetSound)
        .Field("ballWinSound", &Sound::SoundGamePlayController::ballWinSound)
        .Method("PlayPopupSound", &Sound::SoundGamePlayController::PlayPopupSound)
        .Method("PlayChangeTargetSound", &Sound::SoundGamePlayController::PlayChangeTargetSound)
        .Method("ResumeBgm", &Sound::SoundGamePlayController::ResumeBgm);
}
