#pragma once
// SoundDefinition: the checked form of one clip written in content/sounds/*.json — either an effect built
// from oscillator layers or a looping tune built from note patterns — and the synthesizer that renders it.
//
// An effect:
//   "coin": { "peak": 0.6, "stereo": false, "loop": false, "duration": 0.4,
//             "layers": [ { "wave": "square", "freq": [988, 1319], "sweep": "step", "duration": 0.08,
//                           "attack": 0.002, "decay": 0.1, "sustain": 0.5, "release": 0.2, "volume": 0.7,
//                           "duty": 0.5, "start": 0, "sweepTime": 0.06, "vibrato": {"rate": 6, "depth": 0.2},
//                           "tremolo": {"rate": 12, "depth": 0.5}, "lowpass": 4000 or [6000, 800],
//                           "highpass": 200, "pan": 0, "detune": 8, "repeat": {"count": 2, "interval": 0.1} } ] }
//   wave: sine | square | triangle | saw | noise (noise with a "freq" is sample-and-hold noise).
//   sweep: exp (default), linear, or step (jumps to the end frequency after sweepTime).
//   A loop effect (fan, saw blade) is rendered with a crossfade so its end runs into its start.
// A tune:
//   "music_main": { "type": "music", "tempo": 120, "stepsPerBeat": 2, "peak": 0.7,
//                   "tracks": [ { "name": "lead", "wave": "square", "volume": 0.5, "gate": 0.9,
//                                 "attack": ..., "release": ..., "lowpass": 3000, "pan": -0.2, "detune": 6,
//                                 "vibrato": {...}, "echo": {"delay": 0.375, "feedback": 0.3, "mix": 0.3},
//                                 "pattern": ["E5 - G5 . C6+E6 - . .", ...] } ] }
//   A pattern token is a step: a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "." (rest) or "-" (hold
//   the previous notes one more step). A drum track gives "kit": "<name>" instead of a wave and plays that
//   kit's hits by name ("k+h . s"); only its volume, pan and echo apply. Shorter tracks repeat to fill the
//   longest one, which sets the loop length; note tails past the end wrap round to the start, so the tune
//   loops without a seam.
// A drum kit (not a clip itself; tunes name it):
//   "drum_kit": { "type": "kit", "hits": { "k": [ {layer}, ... ], "s": [...] } }
//   Each hit is a list of effect layers (as above, without "pan": the drum track places every hit).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine {

struct SoundDefinition {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class Sweep { Exp, Linear, Step };
    struct Modulation {
        float rate = 0;   // Hz
        float depth = 0;  // semitones (vibrato) or 0..1 (tremolo)
    };
    struct Layer {
        Wave wave = Wave::Sine;
        float start = 0;     // seconds from the start of the clip
        float duration = 0;  // seconds held before the release
        float freqStart = 440, freqEnd = 440;
        bool hasFreq = true;
        Sweep sweep = Sweep::Exp;
        float sweepTime = 0;  // 0: the layer's duration
        float attack = 0.005f, decay = 0.05f, sustain = 1.0f, release = 0.03f;
        float volume = 1;
        float duty = 0.5f;
        Modulation vibrato, tremolo;
        float lowpassStart = 0, lowpassEnd = 0;  // 0: no filter
        float highpass = 0;
        float pan = 0;
        float detune = 0;  // cents; a second oscillator this far above the first
        int repeatCount = 1;
        float repeatInterval = 0;
    };
    struct Echo {
        float delay = 0, feedback = 0, mix = 0;
    };
    struct Track {
        std::string name;
        bool drums = false;
        Layer voice;  // wave, envelope, filter, modulation, pan and volume of every note
        float gate = 1;
        Echo echo;
        std::string kit;  // a drum track's kit, by name
        // One entry per step: frequencies started on that step (empty on rests and holds), drum hits, and
        // how many steps each started note lasts.
        struct Step {
            std::vector<float> freqs;
            std::vector<std::string> hits;
            int length = 0;
            std::string field, where;  // where a step with hits was written, for messages
        };
        std::vector<Step> steps;
        // The kit's hits, copied in by UseKits.
        std::map<std::string, std::vector<Layer>> kitHits;
        bool kitResolved = false;
    };

    std::string name;
    std::string file;
    bool music = false;
    // Effect.
    std::vector<Layer> layers;
    float duration = 0;  // 0: long enough for every layer's tail
    bool stereo = false;
    bool loop = false;
    // Tune.
    float tempo = 120;
    int stepsPerBeat = 2;
    std::vector<Track> tracks;
    // Both: the rendered clip is scaled so its loudest sample reaches this level.
    float peak = 0.8f;
    // Drum kit: layers by hit name.
    bool kit = false;
    std::map<std::string, std::vector<Layer>> hits;

    // Checks a definition; throws ContentError naming file, clip and field when something is wrong.
    static SoundDefinition Parse(const nlohmann::json& value, const std::string& name, const std::string& file);
    // Finds the kit of every drum track (findKit returns null for an unknown name) and checks each hit the
    // patterns play; throws ContentError naming this tune's file, clip and field when one is missing.
    void UseKits(const std::function<const SoundDefinition*(const std::string&)>& findKit);
    // Renders the samples (a tune's kits must have been found). Deterministic: the same definition always
    // gives the same clip.
    std::shared_ptr<AudioClip> Render() const;
    // The interleaved samples Render makes (Channels() of them per frame, FrameCount() frames).
    std::vector<float> RenderSamples() const;
    // Throws ContentError when the definition cannot be rendered (a kit, a tune whose kits were not found).
    void CheckRenderable() const;
    // Seconds the rendered clip will last, and its frames and channels, known without rendering.
    float RenderedLength() const;
    size_t FrameCount() const;
    int Channels() const;

    static constexpr float MAX_LENGTH = 60.0f;
};

}  // namespace Engine
