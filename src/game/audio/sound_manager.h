#pragma once
// SoundManager: base of the scene sound managers. It owns the scene's pool of effect players (made on
// demand from sfxPrefab and reused once they have hidden themselves), talks to the music player, and holds
// the two sound switches ("sfx" and "bgm" in the stored settings: 0 or absent = on, anything else = off).
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/audio/simple_audio.h"

namespace Sound {

class SoundManager : public Engine::Component {
public:
    static constexpr const char* INSERT_KEY = "_number_";
    static constexpr const char* SOUND_SFX = "sfx";
    static constexpr const char* SOUND_BGM = "bgm";

    // Configured: the template of the pooled effect players. Defaults to a built-in player (an AudioSource
    // and a SimpleAudio); content may name a prefab instead, or null for a scene without pooled sounds.
    Engine::Prefab sfxPrefab = DefaultSfxPrefab();
    // The pool, in creation order.
    std::vector<Engine::Ref<SimpleAudio>> simpleAudioList;
    // Configured: the common button click.
    ClipPtr buttonClickSound;

    static inline Engine::Event<bool> OnBgmSettingChange;
    static inline Engine::Event<bool> OnSfxSettingChange;

    static bool IsSoundSfx();
    static bool IsSoundBgm();
    // Raise the switch's event, store 0 (on) or -1 (off), and write the settings out at once.
    static void SetSoundSfx(bool isOn);
    static void SetSoundBgm(bool isOn);
    // The volumes of effects and music (0..1; whole percents "sfxVolume" and "bgmVolume" in the stored
    // settings, default 100):
    // stored and written out at once, and applied to the mixer's groups.
    static constexpr const char* SFX_VOLUME = "sfxVolume";
    static constexpr const char* BGM_VOLUME = "bgmVolume";
    static float SfxVolume();
    static float BgmVolume();
    static void SetSfxVolume(float volume);
    static void SetBgmVolume(float volume);
    // Gives the mixer the stored volumes (once the settings are open, at start).
    static void ApplyStoredVolumes();

    static Engine::Prefab DefaultSfxPrefab();

    // A free pooled player (activated), a new one when none is free, or null without sfxPrefab.
    SimpleAudio* GetSfxInstance();
    void PlaySfx(ClipPtr clip, bool isLoop = false, float delay = 0, std::function<void()> onComplete = {});
    // Resumes the music once it has started; otherwise starts clip on the music player, looping.
    void PlayBgm(ClipPtr clip);
    void Pause(bool isPause);
    // Stops every active pooled player whose clip is clip or empty.
    void StopSfx(const ClipPtr& clip);
    void StopAllSoundEffect();
    void PlayButtonClickSound();

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("sfxPrefab", &SoundManager::sfxPrefab)
            .Field("buttonClickSound", &SoundManager::buttonClickSound)
            .Method("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
            .Method("StopAllSoundEffect", &SoundManager::StopAllSoundEffect)
            .Method("Pause", &SoundManager::Pause);
    }

protected:
    // A uniform pick; null for an empty list.
    static ClipPtr RandomClip(const std::vector<ClipPtr>& clips);

private:
    bool _reportedNoPlayer = false;
};

}  // namespace Sound
