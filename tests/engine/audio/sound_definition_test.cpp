/*
 * Takes sound definitions from JSON text to rendered samples, then checks the library that loads
 * them from files. Render parses a text, resolves drum kits against TestKit and returns the clip,
 * whose length, channels, peak and sample steps are then measured. Faulty definitions run as
 * tables of cases, and the text of the ContentError must name the file, the clip, the field and
 * the problem. AudioClips is one library shared by the whole process, so the tests that load into
 * it empty it before they start and again when they finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/sound_definition.h"
#include "engine/content/content_error.h"
#include "support/hostile_json.h"
#include "support/temp_dir.h"

using Engine::AudioClip;
using Engine::ContentError;
using Engine::SoundDefinition;
using json = nlohmann::json;

namespace {

// A small kit for the tunes of these tests.
const SoundDefinition& TestKit() {
    // Parsed on the first call and kept until the program ends, so the address that the kit
    // lookups hand out stays valid. The kit must hold exactly the hits k and h, because a
    // TuneKitLookup case expects the message to list "h, k".
    static const SoundDefinition kit = SoundDefinition::Parse(json::parse(R"({"type": "kit", "hits": {
        "k": [{"wave": "sine", "freq": [150, 45], "duration": 0.03, "release": 0.2}],
        "h": [{"wave": "noise", "duration": 0.004, "release": 0.04, "highpass": 7000, "volume": 0.2}]}})"),
                                                              "kit", "sounds/kit.json");
    return kit;
}

// Parses, resolves the kits and only then renders, so a tune with a drum track has its kit by the
// time samples are made. The lookup knows the single name "kit" and answers nullptr for others. A
// ContentError from either step is not caught here and fails the calling test.
std::shared_ptr<AudioClip> Render(const std::string& text, const std::string& name = "test") {
    SoundDefinition d = SoundDefinition::Parse(json::parse(text), name, "sounds/test.json");
    d.UseKits([](const std::string& kit) { return kit == "kit" ? &TestKit() : nullptr; });
    return d.Render();
}

// The step checks need this beside them: std::max(largest, NaN) compares false and keeps the old
// value, so LargestStep would pass over a NaN without a trace.
bool AllFinite(const AudioClip& clip) {
    for (float s : clip.samples()) {
        if (!std::isfinite(s)) return false;
    }
    return true;
}

// Largest jump between neighbouring frames of one channel, over the whole clip.
float LargestStep(const AudioClip& clip, bool acrossLoop) {
    const auto& s = clip.samples();
    // Samples are interleaved by channel, so a stride of ch stays on channel 0. In stereo, frame 3
    // is read at index 6 and the right channel is not measured.
    const size_t ch = static_cast<size_t>(clip.channels()), frames = clip.frameCount();
    float largest = 0;
    // Starts at frame 1 so that i - 1 cannot fall below zero; a clip of a single frame gives 0.
    for (size_t i = 1; i < frames; ++i) largest = std::max(largest, std::fabs(s[i * ch] - s[(i - 1) * ch]));
    // Passing false leaves the seam out, so that it can be judged against the steps inside the
    // clip. Were it counted in, it could never exceed the largest step.
    if (acrossLoop) largest = std::max(largest, std::fabs(s[0] - s[(frames - 1) * ch]));
    return largest;
}

// The jump heard when a looping clip goes from its last frame back to its first, measured on
// channel 0. The clip must hold at least one frame, as index 0 is read without a check.
float WrapStep(const AudioClip& clip) {
    const auto& s = clip.samples();
    const size_t ch = static_cast<size_t>(clip.channels());
    return std::fabs(s[0] - s[(clip.frameCount() - 1) * ch]);
}

}  // namespace

struct WaveCase {
    const char* wave;
    // Raw JSON pasted in behind the shared layer fields, so it has to begin with a comma and must
    // not close the object.
    const char* extra;
};

class EveryWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(EveryWave, RendersItsLengthWithinRangeAndWithoutNaN) {
    const auto& c = GetParam();
    // The peak of 0.6 gives every wave the same expected loudness, so one check on the largest
    // sample serves them all, whatever filters or tremolo did to the level on the way. The attack
    // of 0.01 and the release of 0.1 are what let the clip begin and end quietly.
    auto clip = Render(std::string(R"({"peak": 0.6, "layers": [{"wave": ")") + c.wave +
                       R"(", "duration": 0.2, "release": 0.1, "attack": 0.01)" + c.extra + "}]}");
    // duration + release + the short tail every effect gets.
    EXPECT_NEAR(clip->length(), 0.305f, 0.002f);
    // Without a "stereo" field an effect has one channel.
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_TRUE(AllFinite(*clip));
    EXPECT_NEAR(clip->Peak(), 0.6f, 1e-4f);
    // Starts and ends at (near) silence: no click at either end.
    EXPECT_LT(std::fabs(clip->samples().front()), 0.01f);
    EXPECT_LT(std::fabs(clip->samples().back()), 0.01f);
}

// The waves are paired with different optional fields, so each case also exercises a fixed or
// gliding pitch, a filter or a modulation. Noise appears twice because it is accepted both without
// a "freq" and with one.
INSTANTIATE_TEST_SUITE_P(
    Waves, EveryWave,
    ::testing::Values(WaveCase{"sine", R"(, "freq": 440)"}, WaveCase{"square", R"(, "freq": [200, 900], "duty": 0.3)"},
                      WaveCase{"triangle", R"(, "freq": 330, "vibrato": {"rate": 6, "depth": 1})"},
                      WaveCase{"saw", R"(, "freq": [880, 110], "sweep": "linear", "lowpass": [4000, 300])"},
                      WaveCase{"noise", R"(, "highpass": 2000, "tremolo": {"rate": 20, "depth": 0.5})"},
                      WaveCase{"noise", R"(, "freq": 300, "detune": 20)"}));

TEST(SoundDefinition, LayersStartRepeatAndStereoSetTheLength) {
    auto clip = Render(R"({"stereo": true, "layers": [
        {"wave": "sine", "freq": 500, "duration": 0.1, "release": 0.05},
        {"wave": "sine", "freq": 700, "start": 0.3, "duration": 0.05, "release": 0.05, "pan": 1,
         "repeat": {"count": 3, "interval": 0.2}} ]})");
    EXPECT_EQ(clip->channels(), 2);
    // Three repeats have two intervals between them. The last one starts at 0.3 + 2 x 0.2 = 0.7 s,
    // lasts 0.05 + 0.05 s and gets the 0.005 s tail, which makes 0.805 s. The first layer is over
    // long before and does not count.
    EXPECT_NEAR(clip->length(), 0.3f + 0.4f + 0.1f + 0.005f, 0.002f);
    // The panned layer is heard only on the right after the first layer ends.
    const auto& s = clip->samples();
    float left = 0, right = 0;
    // The window from 0.35 to 0.4 s is the release of the panned layer's first repeat, well after
    // the first layer has ended at 0.15 s. At 44100 frames a second it covers about frames 15435
    // to 17640, and each frame is a left sample followed by a right one.
    for (size_t i = static_cast<size_t>(0.35 * 44100); i < static_cast<size_t>(0.4 * 44100); ++i) {
        left = std::max(left, std::fabs(s[2 * i]));
        right = std::max(right, std::fabs(s[2 * i + 1]));
    }
    EXPECT_LT(left, 1e-3f);
    // Without this check a silent clip would pass the test of the left side.
    EXPECT_GT(right, 0.1f);
}

// Noise is the wave for which two renders could most easily differ. Each call parses and renders
// afresh, so the equality compares two separate results, sample by sample and without tolerance.
TEST(SoundDefinition, RenderingIsDeterministic) {
    const char* def = R"({"layers": [{"wave": "noise", "duration": 0.1}]})";
    EXPECT_EQ(Render(def)->samples(), Render(def)->samples());
}

TEST(SoundDefinition, LoopEffectRunsFromItsEndIntoItsStart) {
    // Neither pitch fits the loop a whole number of times: 217 x 0.5 = 108.5 cycles and 61 x 0.5 =
    // 30.5. A plain cut at half a second would therefore leave both waves out of phase at the
    // seam, and the check below would have something to catch.
    auto clip = Render(R"({"loop": true, "duration": 0.5, "layers": [
        {"wave": "saw", "freq": 217, "lowpass": 3000}, {"wave": "sine", "freq": 61}]})");
    // A loop lasts its duration exactly. The 0.005 s tail of other effects would exceed this
    // tolerance.
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    EXPECT_TRUE(AllFinite(*clip));
    // The seam is no bigger a step than the waveform takes anywhere else.
    EXPECT_LE(WrapStep(*clip), LargestStep(*clip, false) * 1.5f + 1e-4f);
}

TEST(SoundDefinition, TuneLastsItsStepsAndLoopsWithoutASeam) {
    // The strings of a pattern list are joined, so the bass has 4 + 4 = 8 steps. The lead has 4
    // and the drums 2, which is accepted because both divide 8. The bass ends on a held note with
    // a release of 0.3 s and the lead has an echo, so sound rings on past the last step. It may
    // neither lengthen the tune nor be cut off at the seam.
    auto clip = Render(R"({"type": "music", "tempo": 120, "stepsPerBeat": 2, "peak": 0.7, "tracks": [
        {"name": "bass", "wave": "square", "lowpass": 800, "release": 0.3, "pattern": ["C2 - . G2", "A2 . F2 -"]},
        {"name": "lead", "wave": "triangle", "echo": {"delay": 0.375, "feedback": 0.4, "mix": 0.3},
         "pattern": "E5+G5 - C6 ."},
        {"name": "drums", "kit": "kit", "pattern": "k+h k"}]})");
    // 8 steps of an eighth note at 120 bpm.
    EXPECT_NEAR(clip->length(), 2.0f, 1e-4f);
    // A tune comes out in stereo without asking for it.
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_TRUE(AllFinite(*clip));
    EXPECT_NEAR(clip->Peak(), 0.7f, 1e-4f);
    // Stricter than the check for loop effects: the seam gets no factor of 1.5 and may not exceed
    // the largest step inside the tune.
    EXPECT_LE(WrapStep(*clip), LargestStep(*clip, false) + 1e-4f);
}

struct BrokenCase {
    const char* definition;
    // The complete path as the message prints it, such as layers[0].freq, since it is compared
    // together with its quotes.
    const char* field;
    const char* problem;
};

class BrokenDefinition : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDefinition, NamesFileClipAndField) {
    const auto& c = GetParam();
    try {
        // Parse alone has to throw. No kit is looked up here, so the cases that name a kit cover
        // only what can be told from the definition itself.
        SoundDefinition::Parse(json::parse(c.definition), "boing", "sounds/level.json");
        // FAIL returns from the test, so an accepted definition never reaches the checks of the
        // message. An exception of another type is not caught and fails the test as well.
        FAIL() << "accepted " << c.definition;
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("sounds/level.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("'boing'"), std::string::npos) << msg;
        // The closing quote makes the whole path count: a message about 'tracks[0].pattern[1]'
        // does not satisfy a case that expects 'tracks[0].pattern'.
        EXPECT_NE(msg.find(std::string("field '") + c.field + "'"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
}

// "sustian" and "relase" must stay misspelled, as they stand for fields the parser does not know.
// Step numbers start at 1 and run on across the strings of a pattern, while the index in the field
// names the string. In ["C4 .", ". - C4"] the stray '-' is step 4, found in pattern[1]. The case
// with uneven tracks fails because 3 steps do not divide 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDefinition,
    ::testing::Values(
        BrokenCase{R"({"layers": []})", "layers", "non-empty"},
        BrokenCase{R"({"layers": [{"wave": "sine", "freq": 440}]})", "layers[0].duration", "required"},
        BrokenCase{R"({"layers": [{"wave": "sine", "duration": 0.1}]})", "layers[0].freq", "required"},
        BrokenCase{R"({"layers": [{"wave": "piano", "freq": 440, "duration": 0.1}]})", "layers[0].wave", "piano"},
        BrokenCase{R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.1, "attack": -1}]})",
                   "layers[0].attack", "between"},
        BrokenCase{R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.1, "sustian": 1}]})",
                   "layers[0].sustian", "unknown field"},
        BrokenCase{R"({"layers": [{"wave": "sine", "freq": [440], "duration": 0.1}]})", "layers[0].freq", "[from, to]"},
        BrokenCase{R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.1, "vibrato": {"rate": 5}}]})",
                   "layers[0].vibrato.depth", "required"},
        BrokenCase{R"({"loop": true, "layers": [{"wave": "noise"}]})", "duration", "loop"},
        BrokenCase{R"({"type": "music", "tracks": []})", "tempo", "required"},
        BrokenCase{R"({"type": "music", "tempo": 120, "tracks": [{"wave": "sine", "pattern": "C4 H4"}]})",
                   "tracks[0].pattern", "'H4' is not a note"},
        BrokenCase{R"({"type": "music", "tempo": 120, "tracks": [{"wave": "sine", "pattern": ["C4 .", ". - C4"]}]})",
                   "tracks[0].pattern[1]", "step 4"},
        BrokenCase{R"({"type": "music", "tempo": 120, "tracks": [{"wave": "drums", "pattern": "k x"}]})",
                   "tracks[0].wave", "a drum track names its kit instead"},
        BrokenCase{R"({"type": "music", "tempo": 120, "tracks": [{"kit": "kit", "wave": "sine", "pattern": "k"}]})",
                   "tracks[0].wave", "takes no wave"},
        BrokenCase{R"({"type": "music", "tempo": 120, "tracks": [{"kit": "kit", "pattern": "k - h"}]})",
                   "tracks[0].pattern", "step 2 '-': drum hits cannot be held"},
        BrokenCase{R"({"type": "kit"})", "hits", "required"},
        BrokenCase{R"({"type": "kit", "hits": []})", "hits", "object of hits by name"},
        BrokenCase{R"({"type": "kit", "hits": {"k": []}})", "hits.k", "non-empty list of layers"},
        BrokenCase{R"({"type": "kit", "hits": {"k+h": [{"wave": "noise", "duration": 0.01}]}})", "hits.k+h",
                   "cannot be empty, '.', '-' or hold '+'"},
        BrokenCase{R"({"type": "kit", "hits": {"k": [{"wave": "sine", "duration": 0.01}]}})", "hits.k[0].freq",
                   "required"},
        BrokenCase{R"({"type": "kit", "hits": {"k": [{"wave": "noise", "volume": 0.5}]}})", "hits.k[0].duration",
                   "required"},
        BrokenCase{R"({"type": "kit", "hits": {"s": [{"wave": "noise", "duration": 0.01, "pan": 0.5}]}})",
                   "hits.s[0].pan", "takes the pan of the drum track"},
        BrokenCase{R"({"type": "kit", "hits": {"s": [{"wave": "noise", "duration": 0.01, "relase": 0.5}]}})",
                   "hits.s[0].relase", "unknown field"},
        BrokenCase{R"({"type": "kit", "peak": 0.5, "hits": {"s": [{"wave": "noise", "duration": 0.01}]}})", "peak",
                   "unknown field"},
        BrokenCase{R"({"type": "music", "tempo": 120, "tracks": [{"wave": "sine", "pattern": "C4 D4 E4 F4"},
                                                                  {"wave": "sine", "pattern": "C4 D4 E4"}]})",
                   "tracks[1].pattern", "does not divide"},
        BrokenCase{R"({"type": "song"})", "type", "song"}));

struct KitLookupCase {
    // Only the JSON list of tracks; the test puts the rest of the tune around it.
    const char* tracks;
    const char* field;
    const char* problem;
};

class TuneKitLookup : public ::testing::TestWithParam<KitLookupCase> {};

// A drum track's kit and hits are checked against the kits once every sound file is read.
TEST_P(TuneKitLookup, NamesTheTuneTheTrackAndTheHit) {
    const auto& c = GetParam();
    // Stands outside the try block on purpose: parsing has to accept a tune whose kit is unknown,
    // and an error thrown here fails the test.
    SoundDefinition tune = SoundDefinition::Parse(
        json::parse(std::string(R"({"type": "music", "tempo": 120, "tracks": )") + c.tracks + "}"), "song",
        "sounds/music.json");
    // A definition that exists under its name but is no kit, so that the lookup can give a wrong
    // kind of answer as well as none. It has to outlive the UseKits call, which receives its
    // address.
    const SoundDefinition effect =
        SoundDefinition::Parse(json::parse(R"({"layers": [{"wave": "noise", "duration": 0.1}]})"), "coin", "sounds/x.json");
    try {
        // The return type is spelled out because the branches return both pointers and nullptr,
        // from which a lambda cannot deduce one type.
        tune.UseKits([&](const std::string& name) -> const SoundDefinition* {
            if (name == "kit") return &TestKit();
            if (name == "coin") return &effect;
            return nullptr;
        });
        FAIL() << "accepted " << c.tracks;
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        // rfind with position 0 can match only at the very start, so this demands that the message
        // begins with the file, the object and the field.
        EXPECT_EQ(msg.rfind("sounds/music.json: object 'song': field '" + std::string(c.field) + "'", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
}

// In the last case "k k" holds steps 1 and 2, "h" is step 3 and "k+x" is step 4, in the second
// string. The message lists the kit's hits as h, k although the kit defines k first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TuneKitLookup,
    ::testing::Values(
        KitLookupCase{R"([{"kit": "drumz", "pattern": "k"}])", "tracks[0].kit", "no drum kit named 'drumz'"},
        KitLookupCase{R"([{"kit": "coin", "pattern": "k"}])", "tracks[0].kit", "'coin' is a sound clip, not a drum kit"},
        KitLookupCase{R"([{"wave": "sine", "pattern": "C4 D4"}, {"kit": "kit", "pattern": ["k k", "h k+x"]}])",
                      "tracks[1].pattern[1]", "step 4 'k+x': the kit 'kit' has no hit 'x' (it has: h, k)"}));

TEST(AudioClips, TunesFindTheirKitInAnotherFileAndKitsAreNoClips) {
    TestSupport::TempDir dir;
    // A fatal assertion returns early and skips the Clear at the end, so the library is also
    // emptied here before anything is loaded.
    Engine::AudioClips::Clear();
    // In name order the tune comes before the file with its kit. It loads only if kits are looked
    // up after the whole folder has been read.
    dir.Write("a_tune.json", R"({"song": {"type": "music", "tempo": 120, "tracks": [
        {"kit": "kit", "pattern": "k . k ."}]}})");
    dir.Write("kit.json", R"({"kit": {"type": "kit", "hits": {"k": [{"wave": "sine", "freq": 100, "duration": 0.05}]}}})");
    Engine::AudioClips::LoadFolder(dir.path());
    ASSERT_TRUE(Engine::AudioClips::Get("song"));
    // Four steps in one second are 0.25 s each. At 120 beats a minute that is two steps to the
    // beat, which applies here without a "stepsPerBeat" field.
    EXPECT_NEAR(Engine::AudioClips::Get("song")->length(), 1.0f, 1e-4f);
    // A kit serves tunes only: Has, Get and Names must all leave it out.
    EXPECT_FALSE(Engine::AudioClips::Has("kit"));
    EXPECT_EQ(Engine::AudioClips::Get("kit"), nullptr);
    EXPECT_EQ(Engine::AudioClips::Names(), std::vector<std::string>{"song"});
    Engine::AudioClips::Clear();
}

TEST(AudioClips, AFolderWhoseTuneMissesItsKitIsRefused) {
    TestSupport::TempDir dir;
    Engine::AudioClips::Clear();
    dir.Write("music.json", R"({"song": {"type": "music", "tempo": 120, "tracks": [
        {"kit": "drum_kit", "pattern": "k . k ."}]}})");
    try {
        Engine::AudioClips::LoadFolder(dir.path());
        FAIL() << "a tune without its kit was accepted";
    } catch (const ContentError& e) {
        // Searched for inside the text rather than at its start, because the folder's path comes
        // before the file name.
        EXPECT_NE(std::string(e.what()).find("music.json: object 'song': field 'tracks[0].kit': no drum kit named "
                                             "'drum_kit'"),
                  std::string::npos)
            << e.what();
    }
    Engine::AudioClips::Clear();
}

TEST(AudioClips, BrokenFileKeepsTheLibraryAsItWasAndNamesTheClip) {
    TestSupport::TempDir dir;
    Engine::AudioClips::Clear();
    Engine::AudioClips::LoadFile(dir.Write("good.json", R"({"ping": {"layers": [
        {"wave": "sine", "freq": 880, "duration": 0.05}]}})"));
    // "pong" is valid by itself, but its file also holds "clunk" with a frequency of 0. A file is
    // taken as a whole or not at all, so "pong" must not appear in the library either.
    auto bad = dir.Write("bad.json", R"({"pong": {"layers": [{"wave": "sine", "freq": 880, "duration": 0.05}]},
                                        "clunk": {"layers": [{"wave": "sine", "freq": 0, "duration": 0.05}]}})");
    try {
        Engine::AudioClips::LoadFile(bad);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("'clunk': field 'layers[0].freq'"), std::string::npos) << e.what();
    }
    // Clips from files loaded earlier survive the failed load.
    EXPECT_TRUE(Engine::AudioClips::Has("ping"));
    EXPECT_FALSE(Engine::AudioClips::Has("pong"));
    // The same name twice across files is refused.
    EXPECT_THROW(Engine::AudioClips::LoadFile(dir.Write("again.json", R"({"ping": {"layers": [
        {"wave": "sine", "freq": 440, "duration": 0.05}]}})")),
                 ContentError);
    auto ping = Engine::AudioClips::Get("ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping, Engine::AudioClips::Get("ping"));  // rendered once, then shared
    EXPECT_EQ(Engine::AudioClips::Get("nothing"), nullptr);
    Engine::AudioClips::Clear();
}

TEST(AudioClips, HostileFilesAreRefusedNamingTheFileAndTheReason) {
    TestSupport::TempDir dir;
    Engine::AudioClips::Clear();
    for (const auto& hostile : TestSupport::HostileJsonTexts()) {
        const auto file = dir.Write(std::string(hostile.label) + ".json", hostile.text);
        try {
            Engine::AudioClips::LoadFile(file);
            // Unlike FAIL, ADD_FAILURE does not return, so the remaining texts are still tried
            // after one was accepted.
            ADD_FAILURE() << hostile.label << " was accepted";
        } catch (const ContentError& e) {
            const std::string msg = e.what();
            // The message has to start with the full path and the JSON complaint; the particular
            // reason may stand anywhere after it.
            EXPECT_EQ(msg.rfind(file.string() + ": is not valid JSON: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(hostile.reason), std::string::npos) << hostile.label << ": " << msg;
        }
    }
    Engine::AudioClips::Clear();
}

TEST(AudioClips, WavFileHoldsTheClip) {
    TestSupport::TempDir dir;
    auto clip = Render(R"({"stereo": true, "layers": [{"wave": "sine", "freq": 440, "duration": 0.1}]})");
    // Stops the test if nothing was written, since file_size throws for a missing file.
    ASSERT_TRUE(clip->WriteWav(dir.path() / "clip.wav"));
    const auto bytes = std::filesystem::file_size(dir.path() / "clip.wav");
    // A header of 44 bytes, then 2 bytes for each sample. samples() already counts both channels,
    // so stereo needs no further factor: 1000 samples make 2044 bytes.
    EXPECT_EQ(bytes, 44 + clip->samples().size() * 2);
}

// Listening aid: TWINROLL_SOUND_DUMP=<folder> writes every shipped clip there as a WAV file, and hashes.txt with
// a hash of each clip's exact samples (compare two dumps to show a change to the synthesizer or the sound files
// left every clip as it was).
TEST(AudioClips, DumpShippedSoundsWhenAsked) {
    const char* folder = std::getenv("TWINROLL_SOUND_DUMP");
    if (!folder) GTEST_SKIP() << "set TWINROLL_SOUND_DUMP to a folder to write the game's sounds as WAV files";
    Engine::AudioClips::Clear();
    // Has to come before the stream is opened, because ofstream creates files but no folders.
    std::filesystem::create_directories(folder);
    std::ofstream hashes(std::filesystem::path(folder) / "hashes.txt");
    for (const auto& name : Engine::AudioClips::Names()) {
        auto clip = Engine::AudioClips::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_TRUE(clip->WriteWav(std::filesystem::path(folder) / (name + ".wav")));
        uint64_t hash = 1469598103934665603ull;  // FNV-1a over the samples' bits
        for (float s : clip->samples()) {
            uint32_t bits;
            // Copies the bit pattern instead of converting the value, so even the smallest change
            // shows in the hash, and 0.0 and -0.0 count as different.
            std::memcpy(&bits, &s, sizeof bits);
            // Shifting takes the lowest byte first on every machine, whatever its byte order:
            // 1.0f, with bits 0x3F800000, feeds 00, 00, 80, 3F. The multiplication is meant to
            // wrap at 64 bits, which is well defined for unsigned numbers.
            for (int k = 0; k < 4; ++k) hash = (hash ^ ((bits >> (8 * k)) & 0xFF)) * 1099511628211ull;
        }
        // std::hex stays set on the stream, so std::dec has to follow, or the counts of the next
        // clip would be written in hexadecimal.
        hashes << name << " " << clip->channels() << " " << clip->samples().size() << " " << std::hex << hash
               << std::dec << "\n";
    }
    Engine::AudioClips::Clear();
}
