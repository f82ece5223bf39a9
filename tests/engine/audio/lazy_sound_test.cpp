// Sounds made on first need: a clip from the library knows its length without being synthesized, headless
// play (the null backend) never synthesizes it, the mixer starts it once the sound worker has made it, and the
// disk cache gives back exactly what the synthesizer makes, keyed so that a changed definition is made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_backend.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_definition.h"
#include "engine/audio/sound_worker.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// A short effect, a looping noise and a piece of music. The beat track of the song takes its hits
// from the kit, so the song's samples depend on two definitions.
constexpr const char* SOUNDS = R"({
  "ping": {"layers": [{"wave": "square", "freq": [880, 1320], "duration": 0.05, "release": 0.05}]},
  "hum": {"loop": true, "duration": 0.3, "layers": [{"wave": "noise", "freq": 300, "duration": 0.3}]},
  "song": {"type": "music", "tempo": 240, "tracks": [
      {"name": "lead", "wave": "triangle", "pattern": ["C4 E4 G4 -"]},
      {"name": "beat", "kit": "kit", "pattern": ["k . k ."]}]},
  "kit": {"type": "kit", "hits": {"k": [{"wave": "sine", "freq": [150, 45], "duration": 0.03}]}}
})";

// Gives each test its own cache folder and its own sound library, both in temporary folders, so
// that cached files can be counted exactly.
class LazySoundTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the library is loaded, so that no clip of these tests touches the default
        // cache.
        SoundCache::SetFolder(cache.path() / "sounds");
        Load(SOUNDS);
    }
    void TearDown() override {
        // The worker may still be making a clip, so it is left to finish before the library is
        // emptied and the cache folder changes.
        SoundWorker::WaitIdle();
        AudioClips::Clear();
        SoundCache::UseDefaultFolder();
        Audio::UseNullBackend();
        EngineTest::TearDown();
    }
    // Stands for a new start of the game: the library is emptied and read again from one file,
    // while the disk cache stays as it was.
    void Load(const std::string& text) {
        SoundWorker::WaitIdle();
        AudioClips::Clear();
        sounds.Write("test.json", text);
        AudioClips::LoadFolder(sounds.path());  // instead of content/sounds
    }
    // What the synthesizer makes of the named clip, with no cache involved.
    std::vector<float> Synthesized(const std::string& text, const std::string& name) {
        const auto doc = nlohmann::json::parse(text);
        SoundDefinition def = SoundDefinition::Parse(doc.at(name), name, "test.json");
        SoundDefinition kit = SoundDefinition::Parse(doc.at("kit"), "kit", "test.json");
        // The lookup returns a pointer to the local kit, which has to live until Render is done.
        // For any other name it returns null.
        def.UseKits([&](const std::string& k) { return k == "kit" ? &kit : nullptr; });
        return def.Render()->samples();
    }
    size_t CachedFiles() const {
        std::error_code ec;
        size_t n = 0;
        // With the error code, a folder that does not exist yet counts as 0 files instead of
        // throwing.
        for (auto it = std::filesystem::directory_iterator(cache.path() / "sounds", ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }
    TestSupport::TempDir cache, sounds;
};

TEST_F(LazySoundTest, ALibraryClipKnowsItsLengthAndShapeWithoutBeingSynthesized) {
    for (const char* name : {"ping", "hum", "song"}) {
        auto clip = AudioClips::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(clip->SamplesReady()) << name;
        const std::vector<float> made = Synthesized(SOUNDS, name);
        // The sample list holds a value for each channel of each frame, so a stereo clip has twice
        // as many samples as frames.
        EXPECT_EQ(clip->frameCount() * size_t(clip->channels()), made.size()) << name;
        EXPECT_FALSE(clip->SamplesReady()) << name;
        // Comes last because asking for the samples makes them; the checks before it would fail
        // after this.
        EXPECT_EQ(clip->samples(), made) << name;
    }
    EXPECT_EQ(AudioClips::Get("song")->channels(), 2);
    EXPECT_EQ(AudioClips::Get("ping")->channels(), 1);
}

TEST_F(LazySoundTest, HeadlessPlayRunsToTheClipsEndWithoutSynthesizingIt) {
    Audio::UseNullBackend();
    auto clip = AudioClips::Get("ping");
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    int frames = 0;
    // The limit of 60 frames ends the loop if the source never stops.
    while (source->isPlaying() && frames < 60) {
        Application::StepFrames(1);
        ++frames;
    }
    EXPECT_FALSE(source->isPlaying());
    // A clip ends in the first frame that reaches its length: 0.04 s would be 2.4 frames, so 3.
    EXPECT_EQ(frames, int(std::ceil(clip->length() * 60.0f)));
    // If playing had queued the clip after all, the worker would be done with it here and the next
    // two checks would show it.
    SoundWorker::WaitIdle();
    EXPECT_FALSE(clip->SamplesReady());
    EXPECT_EQ(CachedFiles(), 0u);
}

TEST_F(LazySoundTest, TheMixerStartsAClipOnceTheWorkerHasMadeIt) {
    if (!Audio::UseMixerBackend()) GTEST_SKIP() << "no audio device, not even the dummy driver";
    auto clip = AudioClips::Get("hum");
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    auto& mixer = static_cast<MixerAudioBackend&>(Audio::Backend());
    // Without this wait the clip might not be ready in the single frame stepped below, and the
    // source would still have no channel.
    SoundWorker::WaitIdle();
    EXPECT_TRUE(clip->SamplesReady());
    Application::StepFrames(1);  // the backend's update starts what was waiting
    EXPECT_GE(source->backendSlot, 0);
    EXPECT_EQ(mixer.PlayingChannels(), 1);
    source->Stop();
}

TEST_F(LazySoundTest, TheDiskCacheGivesBackWhatTheSynthesizerMakes) {
    const std::vector<float> made = AudioClips::Get("song")->samples();
    // One file for the song; the kit it uses gets none of its own.
    EXPECT_EQ(CachedFiles(), 1u);
    Load(SOUNDS);  // a new run: the library is read again
    auto again = AudioClips::Get("song");
    EXPECT_EQ(again->samples(), made);
    // The second run asks under the same key, so no further file appears.
    EXPECT_EQ(CachedFiles(), 1u);
}

TEST_F(LazySoundTest, AChangedDefinitionOrKitOrABrokenCacheFileIsMadeAgain) {
    AudioClips::Get("ping")->samples();
    AudioClips::Get("song")->samples();
    ASSERT_EQ(CachedFiles(), 2u);
    // The same names with other definitions: a higher ping, a kit whose kick is lower.
    std::string changed = SOUNDS;
    // 11 and 9 are the lengths of the texts replaced. If a text is not found, replace throws, so
    // an edit to SOUNDS cannot leave the definitions unchanged unnoticed.
    changed.replace(changed.find("[880, 1320]"), 11, "[990, 1480]");
    changed.replace(changed.find("[150, 45]"), 9, "[120, 40]");
    Load(changed);
    EXPECT_EQ(AudioClips::Get("ping")->samples(), Synthesized(changed, "ping"));
    // The song's own entry is the same as before and only its kit changed, so this fails if the
    // cache key leaves the kit out.
    EXPECT_EQ(AudioClips::Get("song")->samples(), Synthesized(changed, "song"));
    // Shows that the kit change can be heard in the samples; otherwise the check above would pass
    // with the old file too.
    EXPECT_NE(Synthesized(changed, "song"), Synthesized(SOUNDS, "song"));
    // Two old files and two new ones: a changed definition adds a file and leaves the old one in
    // place.
    EXPECT_EQ(CachedFiles(), 4u);
    // Every cached file cut short: each is ignored and made again.
    for (const auto& f : std::filesystem::directory_iterator(cache.path() / "sounds"))
        std::filesystem::resize_file(f.path(), 40);
    // Back to the first definitions, whose song file is one of those just cut to 40 bytes. The hum
    // was never cached and is made for the first time.
    Load(SOUNDS);
    EXPECT_EQ(AudioClips::Get("hum")->samples(), Synthesized(SOUNDS, "hum"));
    EXPECT_EQ(AudioClips::Get("song")->samples(), Synthesized(SOUNDS, "song"));
}

TEST_F(LazySoundTest, AnUnwritableCacheOnlyCostsTheTime) {
    // The path given as the cache folder is a plain file, so nothing can be stored in it. The
    // samples must still come out right.
    SoundCache::SetFolder(cache.Write("not_a_folder", "x"));
    Load(SOUNDS);
    EXPECT_EQ(AudioClips::Get("ping")->samples(), Synthesized(SOUNDS, "ping"));
}

}  // namespace
