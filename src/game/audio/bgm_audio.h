#pragma once
// BgmAudio: the one background-music player. It survives scene loads (it marks its object persistent),
// is reachable as Instance(), follows the music switch, and fades in over 0.5 s when it starts. Once
// started, the scene managers only pause and resume it, so one tune plays on from the menu into the levels.
#include "engine/async/task.h"
#include "game/audio/simple_audio.h"

namespace Sound {

class BgmAudio : public SimpleAudio {
public:
    static constexpr float FadeInDuration = 0.5f;
    static constexpr float FadeOutDuration = 0.5f;

    // Music has been started once; never goes back to false.
    bool started = false;

    // The music player, or null when there is none (or it was destroyed).
    static BgmAudio* Instance() { return _instance.Get(); }

    // The creation hook: persistent, registered as Instance, following the music switch.
    void Awake() override;
    // Starts the source, muted exactly when the music switch is off, with the fade-in.
    void PlaySound() override;
    // Unless forced, fades out; at once clears the source's clip and loop flag.
    void Stop(bool forceStop = false) override;
    bool IsPlaying() const override { return started; }

private:
    Engine::Task FadeIn();
    Engine::Task FadeOut();
    void StartFade(Engine::Task fade);

    Engine::Task _fade;
    static inline Engine::Ref<BgmAudio> _instance;
};

}  // namespace Sound
