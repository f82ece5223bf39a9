/*
 * Checks the game's sounds at two levels: the samples of the clips themselves, and the scene
 * content that refers to clips by name. The clip tests fetch from AudioClips and measure length,
 * peak and how the wave joins at its ends, without building a scene. The scene tests load JSON
 * into the active scene, look at the fields the load filled in, then run frames so that components
 * can start playing. Expected and loaded clips are compared through AudioClips::Get, so both sides
 * go through the same lookup by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "sound_fixture.h"

using Engine::AudioClip;
using Engine::AudioClips;

namespace {

// Every clip the game's content names, and whether it is a loop (held while something runs).
struct Named {
    // Serves both as the lookup key in AudioClips and as the suffix of the generated test's name.
    const char* name;
    // Picks the check on the ends: a loop must join up with itself, a one-shot must start and stop
    // near zero.
    bool loop;
};
const Named GAME_CLIPS[] = {
    {"jump", false},         {"landing", false},     {"button_click", false}, {"popup_open", false},
    {"popup_close", false},  {"win", false},         {"win_2", false},        {"ball_win", false},
    {"lose", false},         {"lose_2", false},      {"coin", false},         {"key", false},
    {"gate_open", false},    {"switch", false},      {"change_target", false}, {"spin_tick", false},
    {"spin", false},         {"cash", false},        {"saw", true},           {"laser", true},
    {"fan", true},           {"spring", false},      {"water_splash", false}, {"die", false},
    {"revive", false},       {"heart", false},       {"magnet", false},       {"portal", false},
    {"box_slide", true},     {"bridge_creak", false}, {"ice", false},         {"fire", false},
    {"stamper", false},      {"countdown", false},   {"notification", false},
    {"light_on", false},     {"light_off", false},   {"lamp_switch", false},  {"mirror_tick", false},
    {"platform_move", true}, {"platform_stop", false}, {"drop_crack", false}, {"drop_reset", false},
    {"hidden_enter", false}, {"hidden_exit", false}, {"bridge_clunk", false}, {"rope_creak", false},
    {"box_drop", false},     {"box_water", false},   {"fan_start", false},
};

// Takes frame numbers, not sample numbers, and compares the first channel alone. Samples are
// interleaved, so in a stereo clip frame 3 starts at sample 6.
float Step(const AudioClip& clip, size_t a, size_t b) {
    const size_t ch = static_cast<size_t>(clip.channels());
    return std::fabs(clip.samples()[a * ch] - clip.samples()[b * ch]);
}

}  // namespace

class GameClip : public ::testing::TestWithParam<Named> {};

TEST_P(GameClip, IsShippedShortCleanAndWithinRange) {
    const Named& n = GetParam();
    auto clip = AudioClips::Get(n.name);
    ASSERT_TRUE(clip) << n.name;
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 2.5f);
    const float peak = clip->Peak();
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.9f);
    // The assertion leaves the test at the first bad sample, so a broken clip does not report
    // thousands of failures.
    for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s)) << n.name;
    const size_t last = clip->frameCount() - 1;
    if (n.loop) {
        // The seam is no louder a step than the loop's own waveform.
        float largest = 0;
        for (size_t i = 1; i <= last; ++i) largest = std::max(largest, Step(*clip, i, i - 1));
        // On repeat the last frame is followed by frame 0, so that jump is measured like any
        // neighbouring pair. The small allowance absorbs float rounding.
        EXPECT_LE(Step(*clip, 0, last), largest + 1e-4f) << n.name;
    } else {
        // One-shots begin and end in silence, so they never click.
        EXPECT_LT(std::fabs(clip->samples().front()), 0.02f) << n.name;
        // Multiplying by the channel count lands on the first channel of the last frame.
        EXPECT_LT(std::fabs(clip->samples()[last * clip->channels()]), 0.02f) << n.name;
    }
}

// The clip name becomes the test's suffix, as in
// Shipped/GameClip.IsShippedShortCleanAndWithinRange/win_2. GoogleTest needs these suffixes to be
// unique and made of letters, digits and underscores, so a clip may be listed once.
INSTANTIATE_TEST_SUITE_P(Shipped, GameClip, ::testing::ValuesIn(GAME_CLIPS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameMusic, MainTuneLastsAboutSixteenSecondsAndLoopsWithoutASeam) {
    auto tune = AudioClips::Get("music_main");
    ASSERT_TRUE(tune);
    EXPECT_NEAR(tune->length(), 16.0f, 0.5f);
    EXPECT_EQ(tune->channels(), 2);
    EXPECT_LE(tune->Peak(), 0.9f);
    const auto& s = tune->samples();
    float largest = 0;
    // The stride of 2 relies on the tune being stereo: it compares left samples with left samples,
    // never left with right.
    for (size_t i = 2; i < s.size(); i += 2) largest = std::max(largest, std::fabs(s[i] - s[i - 2]));
    // The first left sample against the left sample of the last frame, which is the jump heard
    // when the tune repeats.
    EXPECT_LE(std::fabs(s[0] - s[s.size() - 2]), largest);
    // Music is heard all the way through, not just at the start.
    float lastSecond = 0;
    // 2 * 44100 samples are one second of stereo at 44,100 frames a second. The subtraction is
    // unsigned, so the tune must be at least that long.
    for (size_t i = s.size() - 2 * 44100; i < s.size(); ++i) lastSecond = std::max(lastSecond, std::fabs(s[i]));
    EXPECT_GT(lastSecond, 0.2f);
}

class SoundContentTest : public SoundTest::SoundTestBase {};

TEST_F(SoundContentTest, ScenesConfigureThePlayersAndManagersByClipName) {
    // The "source" values name objects by their "id", not by their display name: "music" is the
    // object shown as "Music".
    Engine::SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [
        {"id": "music", "name": "Music", "components": [
            {"type": "AudioSource", "loop": true}, {"type": "BgmAudio", "source": "music"}]},
        {"id": "spike", "name": "Spike", "components": [
            {"type": "AudioSource", "clip": "saw"}, {"type": "SimpleAudio", "source": "spike", "autoPlay": true}]},
        {"id": "sound", "name": "Sound", "components": [
            {"type": "SoundGamePlayController", "buttonClickSound": "button_click", "backgroundMusic": "music_main",
             "winSounds": ["win", "win_2"], "loseSound": ["lose", "lose_2"], "popupSound": "popup_open",
             "buttonChangeTargetSound": "change_target", "ballWinSound": "ball_win"}]},
        {"id": "menu", "name": "Menu Sound", "components": [
            {"type": "SoundMenuController", "sfxPrefab": null, "popupSound": "popup_open", "winSounds": ["win"],
             "cashSound": "", "spinSound": "spin_tick", "backgroundMusic": "music_main"}]}
    ]})"),
                                  "scenes/test.json", Engine::SceneManager::ActiveScene());
    // These field checks come before any frame has run, so they see what loading alone has set.
    auto* level = Sound::SoundGamePlayController::Instance();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->winSounds.size(), 2u);
    EXPECT_EQ(level->loseSound[1], AudioClips::Get("lose_2"));
    EXPECT_EQ(level->ballWinSound, AudioClips::Get("ball_win"));
    EXPECT_TRUE(level->sfxPrefab);  // the built-in player unless the scene says otherwise
    auto* menu = Sound::SoundMenuController::Instance();
    ASSERT_TRUE(menu);
    // An explicit null in the JSON clears the field, while the level's controller above leaves the
    // key out and keeps its default.
    EXPECT_FALSE(menu->sfxPrefab);
    EXPECT_EQ(menu->cashSound, nullptr);
    EXPECT_EQ(menu->spinSound, AudioClips::Get("spin_tick"));

    // Playback is checked after some frames, since components start as frames run and not during
    // the load.
    Frames(3);
    // The level's manager started the music; the spike's player started its own clip by itself.
    ASSERT_TRUE(Sound::BgmAudio::Instance());
    EXPECT_EQ(Sound::BgmAudio::Instance()->Source()->clip(), AudioClips::Get("music_main"));
    EXPECT_TRUE(Sound::BgmAudio::Instance()->Source()->isPlaying());
    auto* spike = Engine::SceneManager::ActiveScene().Find("Spike")->GetComponent<Sound::SimpleAudio>();
    EXPECT_TRUE(spike->Source()->isPlaying());

    level->PlayButtonClickSound();
    Frames(1);
    // The effect is found in the first entry of the manager's player list, which must exist by
    // now.
    EXPECT_EQ(level->simpleAudioList[0]->CurrentClip(), AudioClips::Get("button_click"));
}

// The first entry of winSounds is valid and the second is misspelt, so the message must give index
// 1, counted from zero, along with the scene path and the bad name.
TEST_F(SoundContentTest, AnUnknownClipNameIsAContentErrorNamingTheField) {
    try {
        Engine::SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"id": "s", "name": "Sound",
            "components": [{"type": "SoundMenuController", "winSounds": ["win", "wni_2"]}]}]})"),
                                      "scenes/menu.json", Engine::SceneManager::ActiveScene());
        // Reached when the load throws nothing, so silently accepting the name fails the test.
        FAIL();
    } catch (const Engine::ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("scenes/menu.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("winSounds[1]"), std::string::npos) << msg;
        EXPECT_NE(msg.find("'wni_2'"), std::string::npos) << msg;
    }
}
