#pragma once
// SimpleAudio: a sound player wrapping one AudioSource. It plays a clip once or looping, after a delay in
// game time, reports when a one-shot has finished, follows the effects switch, and — as a pooled player
// of a SoundManager (uiAudio) — hides its object when done, which hands it back to the pool.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Sound {

using ClipPtr = std::shared_ptr<Engine::AudioClip>;

class SimpleAudio : public Engine::Component {
public:
    // Configured: the source it plays on (this object's AudioSource when not set); the source may hold a
    // configured clip.
    Engine::Ref<Engine::AudioSource> source;
    // Configured: a pooled player that hides itself once it has finished.
    bool uiAudio = false;
    // Configured: start the configured clip on the first frame.
    bool autoPlay = false;

    // The creation hook: effect players follow the effects switch.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays playClip, after delay seconds of game time (waiting stalls while the game is paused), and,
    // unless looping, runs onComplete once it has played out. Returns at once.
    void Play(ClipPtr playClip, bool isLoop = false, float delay = 0, std::function<void()> onComplete = {});
    // Restarts the source's own clip with this loop flag (unless the player is paused).
    void Play(bool isLoop);
    // Starts the source, muted exactly when the effects switch is off.
    virtual void PlaySound();
    // Stops the source and clears its loop flag; a pooled player then hides its object (back to the pool).
    virtual void Stop(bool forceStop = false);
    void Pause();
    void Resume();
    ClipPtr CurrentClip() const;
    // Switch handler: mute exactly when the switch is off.
    void OnSettingChange(bool isOn);
    // Whether the source is playing (the music player answers whether it was ever started).
    virtual bool IsPlaying() const;
    bool isPaused() const { return _isPause; }

    // The source in use: the configured one, else this object's own.
    Engine::AudioSource* Source() const;

    // Content fields shared by SimpleAudio and BgmAudio.
    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("source", &SimpleAudio::source)
            .Field("uiAudio", &SimpleAudio::uiAudio)
            .Field("autoPlay", &SimpleAudio::autoPlay)
            .Method("PlaySound", &SimpleAudio::PlaySound)
            .Method("Stop", &SimpleAudio::Stop)
            .Method("Pause", &SimpleAudio::Pause)
            .Method("Resume", &SimpleAudio::Resume)
            .Method("OnSettingChange", &SimpleAudio::OnSettingChange);
    }

protected:
    // Listens to one of the two switch events (unsubscribed from both when destroyed).
    void Subscribe(Engine::Event<bool>& settingEvent, bool music);

    bool _isPause = false;

private:
    Engine::Task PlayClip(ClipPtr playClip, bool isLoop, float delay, std::function<void()> onComplete,
                          uint64_t request);

    // Counts play requests, so a finished request never hides a player a newer request is using.
    uint64_t _playRequest = 0;
    Engine::ListenerId _sfxListener = 0;
    Engine::ListenerId _bgmListener = 0;
};

}  // namespace Sound
