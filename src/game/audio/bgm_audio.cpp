/*
 * Runs the background music on top of SimpleAudio: a play request prepares the source in the base
 * class, then reaches PlaySound here, which starts it and launches a volume fade. Fades are
 * coroutines that set the volume once per frame, and StartFade keeps just one so that two never
 * fight over it.
 */
#include "game/audio/bgm_audio.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "game/audio/sound_manager.h"

namespace Sound {

void BgmAudio::Awake() {
    // The base Awake is not called, so the music does not listen to the effects switch.
    Subscribe(SoundManager::OnBgmSettingChange, true);
    if (Engine::AudioSource* s = Source()) s->SetGroup(Engine::AudioGroup::Music);
    Engine::SceneManager::MarkPersistent(gameObject());
    if (BgmAudio* live = _instance.Get(); live && live != this) {
        spdlog::warn("a second music player '{}' replaces '{}'; the content should hold only one", name(),
                     live->name());
    }
    _instance = SelfRef<BgmAudio>();
}

void BgmAudio::PlaySound() {
    Engine::AudioSource* s = Source();
    if (!s) return;
    s->SetMute(!SoundManager::IsSoundBgm());
    s->Play();
    StartFade(FadeIn());
    // From here on PlayBgm only resumes, whatever clip it is given.
    started = true;
}

void BgmAudio::Stop(bool forceStop) {
    if (!forceStop) StartFade(FadeOut());
    if (Engine::AudioSource* s = Source()) {
        s->SetClip(nullptr);
        s->SetLoop(false);
    }
}

void BgmAudio::StartFade(Engine::Task fade) {
    // One fade at a time: a new one takes over from a running one.
    _fade.Cancel();
    _fade = std::move(fade);
    _fade.BindTo(*this);
}

Engine::Task BgmAudio::FadeIn() {
    if (Engine::AudioSource* s = Source()) s->SetVolume(0);
    float t = 0;
    do {
        t += Engine::Time::deltaTime();
        // Looked up again each frame, since the source may go during a wait. At t = 0.1 the volume
        // is 0.2; the clamp catches a last step past 0.5 s.
        if (Engine::AudioSource* s = Source()) s->SetVolume(std::clamp(t / FadeInDuration, 0.0f, 1.0f));
        co_await Engine::NextFrame();
    } while (t < FadeInDuration);
    if (Engine::AudioSource* s = Source()) s->SetVolume(1);
}

Engine::Task BgmAudio::FadeOut() {
    if (Engine::AudioSource* s = Source()) s->SetVolume(1);
    float t = 0;
    do {
        t += Engine::Time::deltaTime();
        if (Engine::AudioSource* s = Source()) s->SetVolume(std::clamp(1.0f - t / FadeOutDuration, 0.0f, 1.0f));
        co_await Engine::NextFrame();
    } while (t < FadeOutDuration);
    if (Engine::AudioSource* s = Source()) {
        s->SetVolume(0);
        s->Pause();
    }
}

}  // namespace Sound

// PlaySound and Stop are registered through the base but are virtual, so calls by name reach the
// overrides above.
TWINROLL_COMPONENT(Sound::BgmAudio, "BgmAudio") { Sound::SimpleAudio::RegisterFields(r); }
