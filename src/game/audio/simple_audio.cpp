/*
 * Plays sounds through one AudioSource by way of a coroutine: prepare the source, wait out the
 * delay, start, poll until the source falls silent, then report and hide. The virtual PlaySound
 * and Stop let the music player change those steps and share the rest. A pause flag blocks new
 * starts, and a request counter tells a finishing coroutine whether the player has since been
 * given another sound.
 */
#include "game/audio/simple_audio.h"

#include "engine/async/awaitables.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "game/audio/sound_manager.h"

namespace Sound {

Engine::AudioSource* SimpleAudio::Source() const {
    if (Engine::AudioSource* s = source.Get()) return s;
    return GetComponent<Engine::AudioSource>();
}

void SimpleAudio::Subscribe(Engine::Event<bool>& settingEvent, bool music) {
    // The listener holds a Ref, not this, so it does nothing once the player is gone.
    Engine::Ref<SimpleAudio> self = SelfRef<SimpleAudio>();
    Engine::ListenerId id = settingEvent.AddListener([self](bool isOn) {
        if (SimpleAudio* player = self.Get()) player->OnSettingChange(isOn);
    });
    (music ? _bgmListener : _sfxListener) = id;
}

void SimpleAudio::Awake() { Subscribe(SoundManager::OnSfxSettingChange, false); }

void SimpleAudio::Start() {
    if (autoPlay && !_isPause) PlaySound();
}

void SimpleAudio::OnDestroy() {
    // The events are static and outlive the player; id 0 means it never subscribed.
    if (_sfxListener) SoundManager::OnSfxSettingChange.RemoveListener(_sfxListener);
    if (_bgmListener) SoundManager::OnBgmSettingChange.RemoveListener(_bgmListener);
    _sfxListener = _bgmListener = 0;
}

void SimpleAudio::Play(ClipPtr playClip, bool isLoop, float delay, std::function<void()> onComplete) {
    // Bound to this player: destroying it abandons the delay and the completion wait.
    PlayClip(std::move(playClip), isLoop, delay, std::move(onComplete), ++_playRequest).BindTo(*this);
}

Engine::Task SimpleAudio::PlayClip(ClipPtr playClip, bool isLoop, float delay, std::function<void()> onComplete,
                                   uint64_t request) {
    if (Engine::AudioSource* s = Source()) {
        s->Stop();
        s->SetClip(std::move(playClip));
        s->SetLoop(isLoop);
    }
    co_await Engine::Delay(delay, Engine::TimeMode::Scaled);
    // The flag is read after the delay, so a Pause made during the wait also holds the start back.
    if (Source() && !_isPause) PlaySound();
    if (isLoop) co_return;  // a loop never completes by itself

    co_await Engine::WaitUntil([this] {
        Engine::AudioSource* s = Source();
        return !s || !s->isPlaying();
    });
    // onComplete may destroy this player or start a new sound, so members are touched only after
    // the check below. If the action of request 1 calls Play, _playRequest becomes 2 and the
    // player stays visible.
    Engine::Ref<SimpleAudio> self = SelfRef<SimpleAudio>();
    if (onComplete) onComplete();
    SimpleAudio* player = self.Get();
    if (!player || player->IsDestroyed()) co_return;
    // Back into the pool — unless a newer request has taken the player meanwhile (its sound must not be cut).
    if (request == _playRequest && Source() && gameObject().activeInHierarchy() && uiAudio) Stop(false);
}

void SimpleAudio::Play(bool isLoop) {
    // Keeps an earlier one-shot, still waiting to finish, from hiding the player during this
    // sound.
    ++_playRequest;
    if (Engine::AudioSource* s = Source()) {
        s->Stop();
        s->SetLoop(isLoop);
    }
    if (!_isPause) PlaySound();
}

void SimpleAudio::PlaySound() {
    Engine::AudioSource* s = Source();
    if (!s) return;
    // Muted rather than skipped: the sound still runs its length, and turning the switch on midway
    // makes it heard.
    s->SetMute(!SoundManager::IsSoundSfx());
    s->Play();
}

void SimpleAudio::Stop(bool /*forceStop*/) {
    if (Engine::AudioSource* s = Source()) {
        s->Stop();
        s->SetLoop(false);
    }
    // An inactive object is what GetSfxInstance takes as free.
    if (uiAudio) gameObject().SetActive(false);
}

void SimpleAudio::Pause() {
    _isPause = true;
    if (Engine::AudioSource* s = Source()) s->Pause();
}

void SimpleAudio::Resume() {
    _isPause = false;
    if (Engine::AudioSource* s = Source()) s->UnPause();
}

ClipPtr SimpleAudio::CurrentClip() const {
    Engine::AudioSource* s = Source();
    return s ? s->clip() : nullptr;
}

void SimpleAudio::OnSettingChange(bool isOn) {
    if (Engine::AudioSource* s = Source()) s->SetMute(!isOn);
}

bool SimpleAudio::IsPlaying() const {
    Engine::AudioSource* s = Source();
    return s && s->isPlaying();
}

}  // namespace Sound

TWINROLL_COMPONENT(Sound::SimpleAudio, "SimpleAudio") { Sound::SimpleAudio::RegisterFields(r); }
