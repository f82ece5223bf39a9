/*
 * Checks playing, pausing, looping and volume of sound sources against three backends: the null
 * one, which only moves the play time on, one that logs the calls it gets, and the real mixer. The
 * fixture gives each test a fresh source on the null backend, and a test that needs another
 * backend installs it before it plays anything. Clip lengths are chosen against frames of 1/60 s,
 * so that the frame in which a sound ends is known. The last test loads sources from scene content
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_backend.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// One channel with every sample at 0.25. The sample count is cut to a whole number, and only the
// length matters to these tests.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE), 0.25f);
    return std::make_shared<AudioClip>(name, 1, std::move(samples));
}

// Writes down what the engine asks of its backend.
class RecordingBackend : public AudioBackend {
public:
    // The log is borrowed from the test and must outlive every call the backend gets.
    explicit RecordingBackend(std::vector<std::string>* log) : _log(log) {}
    std::string Name() const override { return "recording"; }
    void Start(AudioSource& s) override { _log->push_back("start " + s.clip()->name()); }
    void Stop(AudioSource& s) override { _log->push_back("stop " + s.clip()->name()); }
    void SetPaused(AudioSource&, bool paused) override { _log->push_back(paused ? "pause" : "resume"); }
    void ApplyVolume(AudioSource& s) override {
        // A muted source is logged as 0 whatever its volume; otherwise the volume is logged in
        // hundredths, so 0.25 gives 25.
        _log->push_back("volume " + std::to_string(s.mute() ? 0 : static_cast<int>(s.volume() * 100)));
    }

private:
    std::vector<std::string>* _log;
};

class AudioSourceTest : public TestSupport::EngineTest {
protected:
    // The base set-up comes first, since the source is created in the engine state it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        Audio::UseNullBackend();
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Keeps a recording or mixer backend from staying installed for the next test.
        Audio::UseNullBackend();
    }
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, NullBackendAdvancesPlayTimeByRealFrameTimeUntilTheClipEnds) {
    // 0.49 s is 29.4 frames: the clip still plays after 29 frames and ends on the 30th. A length
    // of exactly 0.5 s would leave that to rounding.
    source->SetClip(Tone("half", 0.49f));
    Time::SetTimeScale(0);  // sounds run in real time; only Pause stops them
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(15);
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    EXPECT_TRUE(source->isPlaying());
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);  // 30 frames of 1/60 s: the clip has played out
    EXPECT_FALSE(source->isPlaying());
    // A clip that has played out goes back to its start.
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAndPauseHoldsThePosition) {
    source->SetClip(Tone("loop", 0.5f));
    source->SetLoop(true);
    source->Play();
    // 36 frames are 0.6 s, which is 0.1 s into the second round of the 0.5 s loop.
    Frames(36);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Frames(60);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    source->UnPause();
    // Six frames add 0.1 s to the held position, so the 60 paused frames counted for nothing.
    Frames(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnAHiddenObject) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // A clip without samples has nothing to play, so Play leaves the source stopped, just as with
    // no clip.
    source->SetClip(std::make_shared<AudioClip>("empty", 1, std::vector<float>{}));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(Tone("tone", 1));
    source->gameObject().SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);  // hiding the object stops its sound
    // Showing the object again does not resume the sound; it takes another Play.
    source->gameObject().SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, BackendHearsStartsStopsPausesAndLiveVolumeChanges) {
    std::vector<std::string> log;
    Audio::UseBackend(std::make_unique<RecordingBackend>(&log));
    source->SetClip(Tone("a", 0.1f));
    source->SetVolume(0.5f);  // not playing: nothing to tell the device yet
    source->Play();
    source->SetMute(true);
    // Still muted, so the backend is told 0 a second time. The new volume reaches it as 25 when
    // the mute is lifted.
    source->SetVolume(0.25f);
    source->SetMute(false);
    source->Pause();
    source->UnPause();
    source->SetClip(Tone("b", 0.1f));  // a new clip stops the old one
    // Clip b was never played, so replacing it logs no stop.
    source->SetClip(Tone("c", 0.04f));
    source->Play();
    Frames(3);  // c (0.04 s) ends on the third frame
    // The list is compared whole, so a missing, extra or misplaced call fails the test.
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "volume 0", "volume 0", "volume 25", "pause", "resume",
                                              "stop a", "start c", "stop c"}));
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsIt) {
    std::vector<std::string> log;
    Audio::UseBackend(std::make_unique<RecordingBackend>(&log));
    source->SetClip(Tone("a", 1));
    source->Play();
    Destroy(&source->gameObject());
    // The frame lets the destruction take effect, and the source has to stop its sound as it goes.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "stop a"}));
    EXPECT_EQ(Audio::PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, FirstEnabledListenerIsTheOneInUse) {
    auto* first = GameObject::Create("red")->AddComponent<AudioListener>();
    auto* second = GameObject::Create("blue")->AddComponent<AudioListener>();
    // Both listeners are enabled here, and the one created first wins. Disabling it hands over to
    // the next, and with none enabled the result is null.
    EXPECT_EQ(AudioListener::Current(), first);
    first->SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), second);
    second->SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), nullptr);
}

TEST_F(AudioSourceTest, MixerPlaysEachSourceOnItsOwnChannelWithLiveMuteAndVolume) {
    // The last argument 0 keeps a driver already set in the environment; dummy is used only if
    // there is none. It must be set before the mixer opens the device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!Audio::UseMixerBackend()) GTEST_SKIP() << "no audio device, not even the dummy driver";
    // The cast to a reference throws if the backend in use is not the mixer.
    auto& mixer = dynamic_cast<MixerAudioBackend&>(Audio::Backend());
    auto* other = GameObject::Create("other")->AddComponent<AudioSource>();
    source->SetClip(Tone("long", 2));
    other->SetClip(Tone("loop", 0.3f));
    other->SetLoop(true);
    source->Play();
    other->Play();
    EXPECT_EQ(mixer.PlayingChannels(), 2);
    EXPECT_NE(source->backendSlot, other->backendSlot);
    source->SetVolume(0.5f);
    Frames(1);
    // Half volume is 64 on the mixer's scale, where 128 is full.
    EXPECT_EQ(mixer.ChannelVolume(*source), 64);
    source->SetMute(true);
    EXPECT_EQ(mixer.ChannelVolume(*source), 0);
    source->Stop();
    // A slot of -1 means the source holds no channel. Stop gives the channel back at once, with no
    // frame in between.
    EXPECT_EQ(source->backendSlot, -1);
    // The jump leaves only 0.1 s of the 0.3 s clip, so the source plays on only if looping
    // survives the jump.
    other->SetTime(0.2f);  // a loop resumed part-way keeps looping
    EXPECT_TRUE(other->isPlaying());
    Frames(30);
    EXPECT_TRUE(other->isPlaying());
    EXPECT_GE(mixer.PlayingChannels(), 1);
}

TEST_F(AudioSourceTest, SceneContentSetsClipByNameLoopVolumeAndMute) {
    // The clip has to be in the library before the scene is loaded, because the loader looks it up
    // by name and rejects a name it does not find.
    AudioClips::Add(Tone("beep", 0.2f));
    SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"id": "s", "name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "beep", "loop": true, "volume": 0.4, "mute": true},
        {"type": "AudioListener"}]}]})"),
                          "scenes/test.json", SceneManager::ActiveScene());
    auto* loaded = SceneManager::ActiveScene().Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->clip(), AudioClips::Get("beep"));
    EXPECT_TRUE(loaded->loop());
    EXPECT_FLOAT_EQ(loaded->volume(), 0.4f);
    EXPECT_TRUE(loaded->mute());
    EXPECT_TRUE(AudioListener::Current());

    // The message is what counts here, so the error is caught by hand: it must name the content
    // file, the field and the missing clip. FAIL is reached only if nothing was thrown.
    try {
        SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"id": "t", "name": "Other", "components": [
            {"type": "AudioSource", "clip": "no_such_sound"}]}]})"),
                              "scenes/test.json", SceneManager::ActiveScene());
        FAIL();
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("scenes/test.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("clip"), std::string::npos) << msg;
        EXPECT_NE(msg.find("no sound clip named 'no_such_sound'"), std::string::npos) << msg;
    }
}
