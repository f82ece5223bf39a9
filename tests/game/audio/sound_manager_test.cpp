/*
 * Runs the sound managers, their pool of effect players and the music player through simulated
 * frames, and reads the results back from the audio sources. A test asks a manager for a sound,
 * steps time with Frames, then looks at the pooled player or at the BgmAudio. Requests take effect
 * over the following frames, so many checks step one frame before they read a source. Frame counts
 * come from clip lengths at 60 frames per second, with slack on both sides of the expected moment.
 * The first fixture builds one gameplay manager directly; the second registers scene builders, so
 * that managers come and go with scene loads while the music player lives on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "sound_fixture.h"

using namespace Sound;
using Engine::GameObject;
using SoundTest::Clip;

namespace {

class SoundManagerTest : public SoundTest::SoundTestBase {
protected:
    void SetUp() override {
        SoundTestBase::SetUp();
        manager = MakeManager<SoundGamePlayController>();
    }
    // Slots follow the order in which the pool grew, so index 0 is the player made for the first
    // effect of the test. An index the pool has not reached yet gives null instead of reading past
    // the end of the list.
    SimpleAudio* Pooled(size_t i) { return i < manager->simpleAudioList.size() ? manager->simpleAudioList[i].Get() : nullptr; }

    SoundGamePlayController* manager = nullptr;
};

}  // namespace

// ---- switches ---------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, SwitchesAreOnWithoutAStoredValueAndStoreZeroOrMinusOne) {
    EXPECT_TRUE(SoundManager::IsSoundSfx());
    EXPECT_TRUE(SoundManager::IsSoundBgm());
    std::vector<std::string> raised;
    // The listeners record into one shared list, which checks the order across both switches as
    // well as the values passed.
    auto a = SoundManager::OnSfxSettingChange.AddListener([&](bool on) { raised.push_back(on ? "sfx on" : "sfx off"); });
    auto b = SoundManager::OnBgmSettingChange.AddListener([&](bool on) { raised.push_back(on ? "bgm on" : "bgm off"); });

    SoundManager::SetSoundSfx(false);
    SoundManager::SetSoundBgm(false);
    EXPECT_FALSE(SoundManager::IsSoundSfx());
    EXPECT_FALSE(SoundManager::IsSoundBgm());
    // Written out at once: a fresh read of the store sees it.
    Engine::Settings::Discard();
    // The fallback 99 is neither of the two stored values, so a key that was never written fails
    // here and cannot pass for on or off.
    EXPECT_EQ(Engine::Settings::GetInt("sfx", 99), -1);
    EXPECT_EQ(Engine::Settings::GetInt("bgm", 99), -1);

    SoundManager::SetSoundSfx(true);
    Engine::Settings::Discard();
    EXPECT_EQ(Engine::Settings::GetInt("sfx", 99), 0);
    EXPECT_TRUE(SoundManager::IsSoundSfx());
    // Any value other than 0 reads as off.
    Engine::Settings::SetInt("bgm", 3);
    EXPECT_FALSE(SoundManager::IsSoundBgm());

    // Three entries for three setter calls: writing "bgm" straight into the settings changed what
    // IsSoundBgm returns but raised no event.
    EXPECT_EQ(raised, (std::vector<std::string>{"sfx off", "bgm off", "sfx on"}));
    // The events are static while the listeners hold a reference to the local list, so they have
    // to be detached before the test returns.
    SoundManager::OnSfxSettingChange.RemoveListener(a);
    SoundManager::OnBgmSettingChange.RemoveListener(b);
}

TEST_F(SoundManagerTest, TurningEffectsOffMutesPlayingEffectsAtOnceAndNewOnesStartMuted) {
    BgmAudio* music = MakeMusicPlayer();
    manager->backgroundMusic = Clip("tune", 10);
    // A looping effect is still playing however many frames the test steps, so slot 0 can show
    // both the muting and the later unmuting of one and the same sound.
    manager->PlaySfx(Clip("saw", 1), true);
    Frames(1);
    ASSERT_TRUE(SourceOf(Pooled(0))->isPlaying());
    EXPECT_FALSE(SourceOf(Pooled(0))->mute());

    SoundManager::SetSoundSfx(false);
    EXPECT_TRUE(SourceOf(Pooled(0))->mute());
    EXPECT_FALSE(music->Source()->mute());  // the music follows its own switch

    // The saw still occupies slot 0, so this effect goes to slot 1. It was requested after the
    // switch went off and has to pick up the mute by itself, as no further event is raised for it.
    manager->PlaySfx(Clip("coin", 0.3f));
    Frames(1);
    ASSERT_TRUE(SourceOf(Pooled(1))->isPlaying());
    EXPECT_TRUE(SourceOf(Pooled(1))->mute());

    SoundManager::SetSoundBgm(false);
    EXPECT_TRUE(music->Source()->mute());
    // Turning effects back on reaches the running saw but must leave the music muted, since its
    // own switch is still off.
    SoundManager::SetSoundSfx(true);
    EXPECT_FALSE(SourceOf(Pooled(0))->mute());
    EXPECT_TRUE(music->Source()->mute());
}

// ---- the pool ---------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, TwoEffectsInOneFrameUseTwoPlayersAndTheFirstDoneIsReusedWithItsName) {
    // The second argument of Clip is the length in seconds. 0.09 s is 5.4 frames and 0.5 s is 30,
    // so after 7 frames the first player is free and the second is still busy.
    manager->PlaySfx(Clip("short", 0.09f));
    manager->PlaySfx(Clip("long", 0.5f));
    ASSERT_EQ(manager->simpleAudioList.size(), 2u);
    SimpleAudio* first = Pooled(0);
    // The number in the name is the pool size at the moment the player was made. Reuse keeps the
    // old name, which is how the test tells a reused player from a new one.
    EXPECT_EQ(first->gameObject().name, "sfx_number_0");
    EXPECT_EQ(Pooled(1)->gameObject().name, "sfx_number_1");
    EXPECT_EQ(first->gameObject().parent(), &manager->gameObject());
    EXPECT_TRUE(first->uiAudio);

    Frames(7);  // the short one has played out and hidden itself
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(Pooled(1)->gameObject().activeSelf());

    manager->PlaySfx(Clip("next", 0.2f));
    EXPECT_EQ(manager->simpleAudioList.size(), 2u);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->gameObject().name, "sfx_number_0");
    // The clip is read after a frame step, because the request itself is not expected to have
    // reached the source yet.
    Frames(1);
    EXPECT_EQ(first->CurrentClip()->name(), "next");
}

TEST_F(SoundManagerTest, CompletionRunsOnceWhenTheClipHasPlayedOut) {
    int done = 0;
    manager->PlaySfx(Clip("pop", 0.09f), false, 0, [&] { ++done; });
    // The clip lasts 5.4 frames: after 5 it must still be playing, after 7 it must have ended.
    Frames(5);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(SourceOf(Pooled(0))->isPlaying());
    Frames(2);
    EXPECT_EQ(done, 1);
    // Half a second more with the player idle in the pool shows that the completion is not
    // reported a second time.
    Frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(SoundManagerTest, AnEmptyClipStillCompletesOnceTheDelayHasPassed) {
    int done = 0;
    // The delay of 0.2 s is 12 frames, so nothing may arrive by frame 10 and the completion must
    // have arrived by frame 15. A caller waiting on the completion is therefore not stuck when a
    // clip is missing.
    manager->PlaySfx(nullptr, false, 0.2f, [&] { ++done; });
    Frames(10);
    EXPECT_EQ(done, 0);
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Pooled(0)->gameObject().activeSelf());  // back in the pool
}

TEST_F(SoundManagerTest, DelayRunsOnGameTimeAndWaitsWhileTheGameIsPaused) {
    Engine::Time::SetTimeScale(0);
    // This request takes slot 0 and sits there for the whole pause, waiting out its delay.
    manager->PlaySfx(Clip("late", 0.5f), false, 1.0f);
    // The click requested before buttonClickSound is assigned here still occupies slot 1, which is
    // why the next click is found in slot 2.
    manager->PlayButtonClickSound();  // a click without delay is heard in a paused level (its popups)
    manager->buttonClickSound = Clip("click", 2);
    manager->PlayButtonClickSound();
    Frames(1);
    EXPECT_TRUE(SourceOf(Pooled(2))->isPlaying());
    // 180 frames are three seconds, three times the delay, yet with a time scale of 0 none of it
    // counts.
    Frames(180);
    EXPECT_FALSE(SourceOf(Pooled(0))->isPlaying());
    Engine::Time::SetTimeScale(1);
    // Counting starts with the time scale back at 1: 50 frames are 0.83 s and too early, 65 frames
    // are 1.08 s and past the one-second delay.
    Frames(50);
    EXPECT_FALSE(SourceOf(Pooled(0))->isPlaying());
    Frames(15);
    EXPECT_TRUE(SourceOf(Pooled(0))->isPlaying());
}

// Destroying differs from stopping: a stopped request still reports its completion, as the reuse
// test below shows, while a destroyed player reports nothing.
TEST_F(SoundManagerTest, DestroyingThePlayerAbandonsTheDelayAndTheCompletion) {
    int done = 0;
    // One request is caught while waiting for its delay and the other while its clip plays.
    // Undisturbed, the later of them would end after 0.6 s, or 36 frames, so the 60 frames below
    // cover both.
    manager->PlaySfx(Clip("a", 0.1f), false, 0.5f, [&] { ++done; });
    manager->PlaySfx(Clip("b", 0.1f), false, 0, [&] { ++done; });
    Frames(1);
    Engine::Destroy(&Pooled(0)->gameObject());
    Engine::Destroy(&Pooled(1)->gameObject());
    Frames(60);
    EXPECT_EQ(done, 0);
    // The pool keeps growing by its size, destroyed entries included.
    manager->PlaySfx(Clip("c", 0.1f));
    EXPECT_EQ(Pooled(2)->gameObject().name, "sfx_number_2");
}

TEST_F(SoundManagerTest, LoopingEffectNeverCompletesAndStaysOutOfThePoolUntilStopped) {
    int done = 0;
    auto loop = Clip("fan", 0.2f);
    auto other = Clip("coin", 5);
    // The loop is 12 frames long, so the 120 frames below take it round about ten times without a
    // completion.
    manager->PlaySfx(loop, true, 0, [&] { ++done; });
    manager->PlaySfx(other);
    manager->PlaySfx(nullptr, true);  // an empty clip counts as any clip for StopSfx
    Frames(120);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(SourceOf(Pooled(0))->isPlaying());

    // Stopping goes by clip: the player with the coin is left alone, and the one with the empty
    // clip is expected to be hidden together with the fan.
    manager->StopSfx(loop);
    EXPECT_FALSE(Pooled(0)->gameObject().activeSelf());
    // Stopping also clears the loop flag, so the player does not carry it back into the pool.
    EXPECT_FALSE(SourceOf(Pooled(0))->loop());
    EXPECT_TRUE(Pooled(1)->gameObject().activeSelf());
    EXPECT_FALSE(Pooled(2)->gameObject().activeSelf());

    manager->StopAllSoundEffect();
    EXPECT_FALSE(Pooled(1)->gameObject().activeSelf());
    EXPECT_EQ(done, 0);
}

TEST_F(SoundManagerTest, AStoppedPlayerReusedAtOnceKeepsItsNewSound) {
    int oldDone = 0;
    manager->PlaySfx(Clip("old", 1), false, 0, [&] { ++oldDone; });
    Frames(2);
    manager->StopAllSoundEffect();
    // The stop freed slot 0, so the new sound gets the very player whose old request is just
    // ending. The delay of 12 frames keeps that player silent for a while; if the old request hid
    // its player when it ended, the new sound would be lost.
    manager->PlaySfx(Clip("new", 1), false, 0.2f);
    EXPECT_TRUE(Pooled(0)->gameObject().activeSelf());
    // By frame 20 the delay is over and the one-second clip is playing.
    Frames(20);
    // The old request ended with the stop; the player was not hidden under the new one.
    EXPECT_EQ(oldDone, 1);
    EXPECT_TRUE(Pooled(0)->gameObject().activeSelf());
    EXPECT_TRUE(SourceOf(Pooled(0))->isPlaying());
    EXPECT_EQ(Pooled(0)->CurrentClip()->name(), "new");
}

TEST_F(SoundManagerTest, WithoutAPoolTemplateNothingPlaysButCompletionsStillArrive) {
    // An empty prefab leaves the pool nothing to copy, so GetSfxInstance returns null and each
    // caller has to cope with that.
    manager->sfxPrefab = Engine::Prefab();
    EXPECT_EQ(manager->GetSfxInstance(), nullptr);
    BgmAudio* music = MakeMusicPlayer();
    manager->backgroundMusic = Clip("tune", 10);
    Frames(2);
    bool done = false;
    manager->winSounds = {Clip("win", 0.5f)};
    manager->PlayWinSound([&] { done = true; });
    // The win clip would last 30 frames, but with no player to wait for, the completion must come
    // within 2. It also has to bring the music back, or a missing template would leave the level
    // silent.
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(music->Source()->isPlaying());
    EXPECT_TRUE(manager->simpleAudioList.empty());
}

// ---- music ------------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, WinSoundPausesTheMusicPlaysBothClipsTogetherAndResumesBeforeDone) {
    BgmAudio* music = MakeMusicPlayer();
    manager->backgroundMusic = Clip("tune", 10);  // the manager starts it on its first frame
    Frames(2);
    ASSERT_TRUE(music->Source()->isPlaying());

    // The ball's clip is 48 frames long and the win clip 29.4. Completion follows the win clip, so
    // the ball's clip must still be heard when it arrives.
    manager->ballWinSound = Clip("ball_win", 0.8f);
    manager->winSounds = {Clip("win", 0.49f)};
    bool musicPlayingAtDone = false;
    int done = 0;
    // The music is sampled inside the callback, because a check after the frame could not tell
    // whether it was resumed before or after the completion.
    manager->PlayWinSound([&] {
        ++done;
        musicPlayingAtDone = music->Source()->isPlaying();
    });
    // No frame has been stepped: the music pauses within the call, before the win clips start.
    EXPECT_TRUE(music->Source()->isPaused());
    Frames(1);
    ASSERT_EQ(manager->simpleAudioList.size(), 2u);
    EXPECT_EQ(Pooled(0)->CurrentClip()->name(), "ball_win");
    EXPECT_EQ(Pooled(1)->CurrentClip()->name(), "win");
    EXPECT_TRUE(SourceOf(Pooled(0))->isPlaying());
    EXPECT_TRUE(SourceOf(Pooled(1))->isPlaying());

    // The clips start in the first frame, so the win clip ends 30.4 frames after the request: not
    // done at frame 30, done at frame 31.
    Frames(29);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(music->Source()->isPaused());
    Frames(1);  // the win clip has ended: music back on, then done, while the ball's clip still plays
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(musicPlayingAtDone);
    EXPECT_TRUE(SourceOf(Pooled(0))->isPlaying());
}

TEST_F(SoundManagerTest, LoseSoundLeavesTheMusicPausedUntilResumed) {
    BgmAudio* music = MakeMusicPlayer();
    manager->backgroundMusic = Clip("tune", 10);  // the manager starts it on its first frame
    Frames(2);
    manager->loseSound = {Clip("lose", 0.3f)};
    bool done = false;
    manager->PlayLoseSound([&] { done = true; });
    // The clip needs 18 frames, so it has ended here. Unlike the win sound, its completion does
    // not resume the music; that is left to the caller or to the next manager.
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_TRUE(music->Source()->isPaused());
    manager->ResumeBgm();
    EXPECT_TRUE(music->Source()->isPlaying());
}

TEST_F(SoundManagerTest, RandomPicksReachEveryClip) {
    auto* menu = MakeManager<SoundMenuController>("Menu Sound");
    menu->winSounds = {Clip("win", 0.05f), Clip("win_2", 0.05f)};
    std::vector<std::string> heard;
    // The pick is random, so the test relies on numbers: with even odds, the chance that 40 rounds
    // miss one of two clips is about 1 in 2^39.
    for (int i = 0; i < 40; ++i) {
        menu->PlayWinSound();
        Frames(1);
        for (auto& ref : menu->simpleAudioList) {
            // Hidden players are skipped, because a player waiting in the pool may still hold the
            // clip of an earlier round.
            if (ref->gameObject().activeSelf() && ref->CurrentClip()) heard.push_back(ref->CurrentClip()->name());
        }
        // A clip lasts 3 frames, so each round is over before the next one picks.
        Frames(5);
    }
    EXPECT_NE(std::find(heard.begin(), heard.end(), "win"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "win_2"), heard.end());
}

TEST_F(SoundManagerTest, MusicFadesInOverHalfASecondAndStopsAtOnce) {
    BgmAudio* music = MakeMusicPlayer();
    EXPECT_FALSE(music->IsPlaying());
    manager->backgroundMusic = Clip("tune", 10);
    Frames(2);
    EXPECT_TRUE(music->started);
    EXPECT_TRUE(music->IsPlaying());
    // A fade of half a second takes 30 frames, so the volume grows by 1/30 per frame. The first
    // two frames include the manager's start and leave one step of fading; 7 frames more make
    // 8/30.
    EXPECT_NEAR(music->Source()->volume(), 1.0f / 30.0f, 1e-4f);
    Frames(7);
    EXPECT_NEAR(music->Source()->volume(), 8.0f / 30.0f, 1e-4f);
    Frames(30);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 1.0f);

    // The source loses its clip and stops within the call. The volume is checked 40 frames later,
    // which is longer than a whole fade.
    music->Stop(false);
    EXPECT_EQ(music->Source()->clip(), nullptr);
    EXPECT_FALSE(music->Source()->isPlaying());
    EXPECT_FALSE(music->Source()->loop());
    Frames(40);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 0.0f);
    EXPECT_TRUE(music->started);  // never goes back
}

TEST_F(SoundManagerTest, MusicStartsMutedWhenTheMusicSwitchIsOff) {
    SoundManager::SetSoundBgm(false);
    BgmAudio* music = MakeMusicPlayer();
    manager->backgroundMusic = Clip("tune", 10);
    Frames(2);
    // Muted music still plays, so turning the switch on is heard at once and needs no new start.
    EXPECT_TRUE(music->Source()->isPlaying());
    EXPECT_TRUE(music->Source()->mute());
    SoundManager::SetSoundBgm(true);
    EXPECT_FALSE(music->Source()->mute());
}

// ---- scenes -----------------------------------------------------------------------------------------

class SoundScenesTest : public SoundTest::SoundTestBase {
protected:
    // Boot is the one scene here that builds a music player, so a test loads it first when it
    // needs music. The builders read the clip members when a scene is loaded, and the tests
    // compare the same pointers to tell which tune is on.
    void SetUp() override {
        SoundTestBase::SetUp();
        menuTune = Clip("menu_tune", 20);
        levelTune = Clip("level_tune", 20);
        Engine::SceneManager::RegisterBuilder("Boot", [this](Engine::Scene&) { MakeMusicPlayer(); });
        Engine::SceneManager::RegisterBuilder("Menu", [this](Engine::Scene&) {
            MakeManager<SoundMenuController>()->backgroundMusic = menuTune;
        });
        Engine::SceneManager::RegisterBuilder("Level 1", [this](Engine::Scene&) {
            auto* m = MakeManager<SoundGamePlayController>();
            m->backgroundMusic = levelTune;
            m->loseSound = {Clip("lose", 0.2f)};
        });
    }
    void TearDown() override {
        // The builders capture this fixture, so they must be gone from the static registry before
        // it is destroyed.
        for (auto name : {"Boot", "Menu", "Level 1"}) Engine::SceneManager::UnregisterBuilder(name);
        SoundTestBase::TearDown();
    }
    std::shared_ptr<Engine::AudioClip> menuTune, levelTune;
};

TEST_F(SoundScenesTest, MenuMusicPlaysOnIntoTheLevelAndBack) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Menu"));
    Frames(3);
    BgmAudio* music = BgmAudio::Instance();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Source()->clip(), menuTune);
    ASSERT_TRUE(music->Source()->isPlaying());
    // The position is kept for later: a tune that was restarted by the scene change would be
    // behind it, not ahead.
    const float before = music->Source()->time();

    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 1"));
    Frames(3);
    EXPECT_EQ(BgmAudio::Instance(), music);
    // The level has a tune of its own, but it must not replace music that is already running.
    EXPECT_EQ(music->Source()->clip(), menuTune);
    EXPECT_TRUE(music->Source()->isPlaying());
    EXPECT_GT(music->Source()->time(), before);

    // A lost level leaves the music paused; the menu's manager resumes it.
    SoundGamePlayController::Instance()->PlayLoseSound();
    // The lose clip is 12 frames long, so the pause checked next has outlasted it.
    Frames(20);
    EXPECT_TRUE(music->Source()->isPaused());
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Menu"));
    Frames(2);
    EXPECT_TRUE(music->Source()->isPlaying());
    EXPECT_EQ(music->Source()->clip(), menuTune);
}

// The counterpart of the test above: Boot brings the player but no tune, so the level's own music
// is the first to start and is used.
TEST_F(SoundScenesTest, LevelMusicIsHeardWhenNoMusicStartedBefore) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 1"));
    Frames(3);
    EXPECT_EQ(BgmAudio::Instance()->Source()->clip(), levelTune);
}

TEST_F(SoundScenesTest, TheFirstLiveManagerKeepsThePlaceAndTheNextSceneTakesOver) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 1"));
    SoundGamePlayController* first = SoundGamePlayController::Instance();
    ASSERT_TRUE(first);
    auto* second = MakeManager<SoundGamePlayController>("Second Sound");
    Frames(2);
    EXPECT_EQ(SoundGamePlayController::Instance(), first);
    EXPECT_FALSE(second->IsDestroyed());  // the later one is not destroyed
    EXPECT_FALSE(second->gameObject().IsPendingDestroy());

    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 1"));
    ASSERT_TRUE(SoundGamePlayController::Instance());
    // The name tells the managers apart. The pointer kept in first comes from the earlier load, so
    // comparing with it would prove little, as a new object can get an old address.
    EXPECT_NE(SoundGamePlayController::Instance()->gameObject().name, "Second Sound");
    // Each manager class has its own Instance, so a level's manager does not show up as the
    // menu's.
    EXPECT_EQ(SoundMenuController::Instance(), nullptr);
}
