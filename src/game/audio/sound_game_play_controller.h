#pragma once
// SoundGamePlayController: the sound manager of a level scene, with the level's named sounds (popups, the
// switch button, the win and lose jingles) and its own music, used only if no music has started before.
#include <functional>
#include <vector>

#include "game/audio/sound_manager.h"

namespace Sound {

class SoundGamePlayController : public SoundManager {
public:
    // The registered live manager, or null.
    static SoundGamePlayController* Instance() { return _instance.Get(); }

    ClipPtr backgroundMusic;
    std::vector<ClipPtr> winSounds;
    std::vector<ClipPtr> loseSound;
    ClipPtr popupSound;
    ClipPtr buttonChangeTargetSound;
    ClipPtr ballWinSound;

    // Registers unless a live manager is already registered (that one keeps the place; this one stays).
    void Awake() override;
    void Start() override;

    void PlayPopupSound();
    void PlayChangeTargetSound();
    // Pauses the music, plays the ball's win sound and a random win jingle together; when the jingle ends,
    // resumes the music and runs oncomplete.
    void PlayWinSound(std::function<void()> oncomplete = {});
    // Pauses the music (it stays paused) and plays a random lose jingle; oncomplete when it ends.
    void PlayLoseSound(std::function<void()> oncomplete = {});
    void ResumeBgm();

private:
    static inline Engine::Ref<SoundGamePlayController> _instance;
};

}  // namespace Sound
