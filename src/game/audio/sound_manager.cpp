/*
 * Serves short sounds from a pool of players and keeps the sound switches and volumes in the
 * stored settings. A sound goes from PlaySfx to GetSfxInstance, which wakes a hidden player or
 * builds one, and then to SimpleAudio::Play; a one-shot's player hides itself at the end and is
 * free again. The pool belongs to one manager, while switches, volumes and the music player are
 * shared: switches reach players through static events, volumes reach the mixer by group.
 */
#include "game/audio/sound_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/async/awaitables.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/storage/settings.h"
#include "game/audio/bgm_audio.h"

namespace Sound {

bool SoundManager::IsSoundSfx() { return Engine::Settings::GetInt(SOUND_SFX, 0) == 0; }
bool SoundManager::IsSoundBgm() { return Engine::Settings::GetInt(SOUND_BGM, 0) == 0; }

namespace {
// Kept as whole percents, so the stored value reads plainly and never drifts.
float StoredVolume(const char* key) { return std::clamp(Engine::Settings::GetInt(key, 100), 0, 100) / 100.0f; }
void StoreVolume(const char* key, float volume) {
    // Rounds to the nearest percent: 0.456 gives 45.6, stored as 46 and read back as 0.46.
    Engine::Settings::SetInt(key, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)));
    Engine::Settings::Save();
}
}  // namespace

float SoundManager::SfxVolume() { return StoredVolume(SFX_VOLUME); }
float SoundManager::BgmVolume() { return StoredVolume(BGM_VOLUME); }

void SoundManager::SetSfxVolume(float volume) {
    StoreVolume(SFX_VOLUME, volume);
    // Reads the settings back, so the new value must be stored first.
    ApplyStoredVolumes();
}

void SoundManager::SetBgmVolume(float volume) {
    StoreVolume(BGM_VOLUME, volume);
    ApplyStoredVolumes();
}

void SoundManager::ApplyStoredVolumes() {
    Engine::Audio::SetGroupVolume(Engine::AudioGroup::Effects, SfxVolume());
    Engine::Audio::SetGroupVolume(Engine::AudioGroup::Music, BgmVolume());
}

void SoundManager::SetSoundSfx(bool isOn) {
    // Listeners run before the value is stored: they must use the argument, as IsSoundSfx still
    // gives the old state.
    OnSfxSettingChange.Invoke(isOn);
    Engine::Settings::SetInt(SOUND_SFX, isOn ? 0 : -1);
    Engine::Settings::Save();
}

void SoundManager::SetSoundBgm(bool isOn) {
    OnBgmSettingChange.Invoke(isOn);
    Engine::Settings::SetInt(SOUND_BGM, isOn ? 0 : -1);
    Engine::Settings::Save();
}

Engine::Prefab SoundManager::DefaultSfxPrefab() {
    return Engine::Prefab::FromFactory([](Engine::GameObject* parent) {
        Engine::GameObject* obj = Engine::GameObject::Create("sfx", parent);
        auto* src = obj->AddComponent<Engine::AudioSource>();
        auto* player = obj->AddComponent<SimpleAudio>();
        player->source = src->SelfRef<Engine::AudioSource>();
        player->uiAudio = true;
        return obj;
    });
}

SimpleAudio* SoundManager::GetSfxInstance() {
    if (!sfxPrefab) return nullptr;
    for (auto& ref : simpleAudioList) {
        SimpleAudio* player = ref.Get();
        // Tests the object's own flag, not the hierarchy's: a busy player under a hidden parent
        // must not be taken as free.
        if (player && !player->gameObject().activeSelf()) {
            player->gameObject().SetActive(true);
            return player;
        }
    }
    Engine::GameObject* obj = sfxPrefab.Instantiate(&gameObject());
    if (!obj) return nullptr;
    SimpleAudio* player = obj->GetComponentInChildren<SimpleAudio>(true);
    if (!player) {
        spdlog::error("sound manager '{}': its sfxPrefab has no SimpleAudio", name());
        Engine::Destroy(obj);
        return nullptr;
    }
    // The size before the push is the new index: the third player is named sfx_number_2.
    player->gameObject().name = std::string(SOUND_SFX) + INSERT_KEY + std::to_string(simpleAudioList.size());
    // Pooled players must hide themselves when done, or they would never return to the pool.
    player->uiAudio = true;
    obj->SetActive(true);
    // The player may sit on a child of obj, and it is the player's own object that Stop hides and
    // the scan above tests.
    player->gameObject().SetActive(true);
    simpleAudioList.push_back(player->SelfRef<SimpleAudio>());
    return player;
}

namespace {
// Completion of a sound that could not be played still arrives, a frame later as a played one would.
Engine::Task CompleteLater(std::function<void()> onComplete) {
    co_await Engine::NextFrame();
    onComplete();
}
}  // namespace

void SoundManager::PlaySfx(ClipPtr clip, bool isLoop, float delay, std::function<void()> onComplete) {
    SimpleAudio* player = GetSfxInstance();
    if (!player) {
        // Without a player the sequence waiting for this sound (a won level) must still go on.
        if (!_reportedNoPlayer) {
            spdlog::warn("sound manager '{}' has no sfxPrefab; its sounds are not played", name());
            _reportedNoPlayer = true;
        }
        // A loop reports no completion, just as in SimpleAudio::PlayClip. The wait is bound to
        // this manager and is dropped with it.
        if (onComplete && !isLoop) CompleteLater(std::move(onComplete)).BindTo(*this);
        return;
    }
    player->Play(std::move(clip), isLoop, delay, std::move(onComplete));
}

void SoundManager::PlayBgm(ClipPtr clip) {
    BgmAudio* music = BgmAudio::Instance();
    if (!music) {
        // Static, so one warning serves all managers for the whole run, unlike _reportedNoPlayer,
        // which is kept per manager.
        static bool reported = false;
        if (!reported) spdlog::warn("no music player in the game (a BgmAudio in the first scene); no music plays");
        reported = true;
        return;
    }
    if (music->started) {
        music->Resume();
    } else {
        // Leads to BgmAudio::PlaySound, which fades in and sets started; the clip is used on this
        // branch only.
        music->Play(std::move(clip), true, 0);
    }
}

void SoundManager::Pause(bool isPause) {
    BgmAudio* music = BgmAudio::Instance();
    if (!music) return;
    if (isPause) {
        music->Pause();
    } else {
        music->Resume();
    }
}

void SoundManager::StopSfx(const ClipPtr& clip) {
    for (auto& ref : simpleAudioList) {
        SimpleAudio* player = ref.Get();
        if (!player || !player->gameObject().activeSelf()) continue;
        ClipPtr current = player->CurrentClip();
        // Stop hides the player but leaves the list unchanged, so the loop can go on over the same
        // references.
        if (!current || current == clip) player->Stop();
    }
}

void SoundManager::StopAllSoundEffect() {
    for (auto& ref : simpleAudioList) {
        SimpleAudio* player = ref.Get();
        if (player && player->gameObject().activeSelf()) player->Stop();
    }
}

void SoundManager::PlayButtonClickSound() { PlaySfx(buttonClickSound); }

ClipPtr SoundManager::RandomClip(const std::vector<ClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three clips give index 0, 1 or 2.
    return clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace Sound
