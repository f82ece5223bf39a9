#pragma once
// SoundMenuController: the sound manager of the menu scene, with the menu's named sounds (popups, the win
// popup's jingle, the lucky spin's tick, coins) and its music, used only if no music has started before.
#include <vector>

#include "game/audio/sound_manager.h"

namespace Sound {

class SoundMenuController : public SoundManager {
public:
    // The registered live manager, or null.
    static SoundMenuController* Instance() { return _instance.Get(); }

    ClipPtr popupSound;
    ClipPtr backgroundMusic;
    std::vector<ClipPtr> winSounds;
    ClipPtr cashSound;
    ClipPtr spinSound;

    // Registers unless a live manager is already registered (that one keeps the place; this one stays).
    void Awake() override;
    void Start() override;

    void PlayPopupSound();
    void PlayWinSound();
    void PlaySpinSound();
    void PlayCashSound();

private:
    static inline Engine::Ref<SoundMenuController> _instance;
};

}  // namespace Sound
