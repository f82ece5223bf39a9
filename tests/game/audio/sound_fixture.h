#pragma once
// Shared set-up of the sound tests: a fresh engine, stored settings in a throw-away database, the silent
// audio backend, and helpers that build the music player and the scene managers in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/settings.h"
#include "game/audio/bgm_audio.h"
#include "game/audio/simple_audio.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_menu_controller.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace SoundTest {

// A clip of the given length (whole frames of the 1/60 s test frame make the ends easy to reason about).
inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * Engine::AudioClip::SAMPLE_RATE), 0.1f);
    return std::make_shared<Engine::AudioClip>(name, 1, std::move(samples));
}

class SoundTestBase : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Storage::OpenMain(_dir.path() / "save.db");
        Engine::Audio::UseNullBackend();
        Engine::Random::Seed(7);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Settings::Discard();
        Engine::Storage::CloseMain();
    }

    // The one music player, as the first scene's content would hold it.
    Sound::BgmAudio* MakeMusicPlayer() {
        Engine::GameObject* obj = Engine::GameObject::Create("Music");
        auto* src = obj->AddComponent<Engine::AudioSource>();
        auto* bgm = obj->AddComponent<Sound::BgmAudio>();
        bgm->source = src->SelfRef<Engine::AudioSource>();
        return bgm;
    }

    template <class Manager>
    Manager* MakeManager(const std::string& name = "Sound") {
        return Engine::GameObject::Create(name)->AddComponent<Manager>();
    }

    static Engine::AudioSource* SourceOf(Sound::SimpleAudio* player) { return player ? player->Source() : nullptr; }

    TestSupport::TempDir _dir;
};

}  // namespace SoundTest
