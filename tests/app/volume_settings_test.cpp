// The sound and music volumes: kept in the stored settings across runs, applied to the mixer's groups, the
// music ducked under the pause popup, and a stored value out of range read back clamped.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/settings.h"
#include "game/audio/sound_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace AppTest {
namespace {

using Engine::AudioGroup;
using Sound::SoundManager;

class VolumeSettingsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Reopen();
    }
    void TearDown() override {
        Engine::Audio::SetGroupDucked(AudioGroup::Music, false);
        Engine::Audio::SetGroupVolume(AudioGroup::Effects, 1);
        Engine::Audio::SetGroupVolume(AudioGroup::Music, 1);
        Engine::Settings::Discard();
        Engine::Storage::CloseMain();
        EngineTest::TearDown();
    }
    // As a new run does: the store closed and opened again, nothing remembered in memory.
    void Reopen() {
        Engine::Settings::Discard();
        Engine::Storage::CloseMain();
        Engine::Storage::OpenMain(_dir.path() / "save.db");
    }
    TestSupport::TempDir _dir;
};

TEST_F(VolumeSettingsTest, VolumesAreKeptAcrossRunsAndReachTheMixer) {
    EXPECT_FLOAT_EQ(SoundManager::SfxVolume(), 1);  // nothing stored: full volume
    SoundManager::SetSfxVolume(0.4f);
    SoundManager::SetBgmVolume(0.7f);
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(AudioGroup::Effects), 0.4f);

    Reopen();
    Engine::Audio::SetGroupVolume(AudioGroup::Effects, 1);
    Engine::Audio::SetGroupVolume(AudioGroup::Music, 1);
    EXPECT_FLOAT_EQ(SoundManager::SfxVolume(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::BgmVolume(), 0.7f);
    SoundManager::ApplyStoredVolumes();
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(AudioGroup::Effects), 0.4f);
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(AudioGroup::Music), 0.7f);

    // A source hears its own volume times its group's.
    Engine::GameObject* object = Engine::GameObject::Create("Music");
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetGroup(AudioGroup::Music);
    source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.35f);
}

TEST_F(VolumeSettingsTest, DuckedMusicIsQuieterAndComesBackWhole) {
    SoundManager::SetBgmVolume(0.8f);
    Engine::Audio::SetGroupDucked(AudioGroup::Music, true);
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(AudioGroup::Music), 0.8f * Engine::Audio::DUCKED_VOLUME);
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(AudioGroup::Effects), 1);  // effects are not ducked
    Engine::Audio::SetGroupDucked(AudioGroup::Music, false);
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(AudioGroup::Music), 0.8f);
}

TEST_F(VolumeSettingsTest, StoredVolumesOutOfRangeReadClamped) {
    Engine::Settings::SetInt(SoundManager::SFX_VOLUME, 250);
    Engine::Settings::SetInt(SoundManager::BGM_VOLUME, -40);
    EXPECT_FLOAT_EQ(SoundManager::SfxVolume(), 1);
    EXPECT_FLOAT_EQ(SoundManager::BgmVolume(), 0);
}

}  // namespace
}  // namespace AppTest
