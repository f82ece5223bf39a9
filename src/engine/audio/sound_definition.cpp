/*
 * Turns a clip's JSON into a SoundDefinition and synthesizes its samples. Parse validates each
 * field through Checker and throws a ContentError at the first problem; a tune with drum tracks
 * must then go through UseKits, which copies in the hits it plays, before it can be rendered.
 * RenderSamples picks RenderTune for music or RenderEffect otherwise, and both add notes into a
 * float buffer with RenderLayer, then scale the finished mix to the definition's peak. Noise is
 * seeded from names and indices, so the same definition gives the same samples on each run.
 */
#include "engine/audio/sound_definition.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "engine/content/content_error.h"

namespace Engine {
namespace {

using json = nlohmann::json;
using Def = SoundDefinition;
constexpr double SR = AudioClip::SAMPLE_RATE;
constexpr double TWO_PI = 6.283185307179586;

// Stream formatting keeps error messages short: 0.05 prints as "0.05", where std::to_string would
// give "0.050000".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads fields of one clip's definition, failing with the file, the clip and the field's path.
class Checker {
public:
    // Keeps references, not copies, so the file and clip strings must outlive the checker.
    Checker(const std::string& file, const std::string& clip) : _file(file), _clip(clip) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError::At(_file, _clip, field, problem);
    }

    void Object(const json& v, const std::string& field) const {
        if (!v.is_object()) Fail(field, "expected an object, got " + v.dump());
    }

    void OnlyKeys(const json& obj, const std::string& prefix, std::initializer_list<std::string_view> keys) const {
        // Refusing unknown keys makes a misspelled field an error rather than a silently used
        // default. prefix is empty at the top level and otherwise ends in a dot.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
            std::string allowed;
            for (auto k : keys) allowed += (allowed.empty() ? "" : ", ") + std::string(k);
            Fail(prefix + it.key(), "unknown field (expected one of: " + allowed + ")");
        }
    }

    float Value(const json& v, const std::string& field, double lo, double hi) const {
        if (!v.is_number()) Fail(field, "expected a number, got " + v.dump());
        double d = v.get<double>();
        // NaN would pass both range comparisons, hence the separate isfinite test. The range is
        // checked in double, before narrowing to float.
        if (!std::isfinite(d) || d < lo || d > hi) {
            Fail(field, "must be between " + Num(lo) + " and " + Num(hi) + ", got " + v.dump());
        }
        return static_cast<float>(d);
    }

    float Number(const json& obj, const std::string& prefix, const char* key, float def, double lo, double hi) const {
        // The default is returned without a range check, so it may lie outside lo..hi. Parse uses
        // this for duration: 0 means "not given", while a given value must be at least 0.01.
        if (!obj.contains(key)) return def;
        return Value(obj[key], prefix + key, lo, hi);
    }

    bool Bool(const json& obj, const std::string& prefix, const char* key, bool def) const {
        if (!obj.contains(key)) return def;
        if (!obj[key].is_boolean()) Fail(prefix + key, "expected true or false, got " + obj[key].dump());
        return obj[key].get<bool>();
    }

    std::string String(const json& obj, const std::string& prefix, const char* key) const {
        if (!obj.contains(key)) Fail(prefix + key, "is required");
        if (!obj[key].is_string()) Fail(prefix + key, "expected a string, got " + obj[key].dump());
        return obj[key].get<std::string>();
    }

    // A number, or a [from, to] pair.
    void Range(const json& obj, const std::string& prefix, const char* key, float& from, float& to, double lo,
               double hi) const {
        // Looking up a missing key in a const json object is undefined, so callers test
        // contains(key) first. A pair may run downwards, as in a lowpass of [8000, 200].
        const json& v = obj[key];
        const std::string field = prefix + key;
        if (v.is_array()) {
            if (v.size() != 2) Fail(field, "expected a number or [from, to], got " + v.dump());
            from = Value(v[0], field + "[0]", lo, hi);
            to = Value(v[1], field + "[1]", lo, hi);
        } else {
            from = to = Value(v, field, lo, hi);
        }
    }

    Def::Modulation Mod(const json& obj, const std::string& prefix, const char* key, double maxRate,
                        double maxDepth) const {
        // Without the key the modulation keeps its defaults; with it, both rate and depth are
        // required. Depth is in semitones for vibrato and a fraction of the level for tremolo, as
        // RenderLayer applies them.
        Def::Modulation m;
        if (!obj.contains(key)) return m;
        const json& v = obj[key];
        const std::string p = prefix + key;
        Object(v, p);
        OnlyKeys(v, p + ".", {"rate", "depth"});
        if (!v.contains("rate")) Fail(p + ".rate", "is required");
        if (!v.contains("depth")) Fail(p + ".depth", "is required");
        m.rate = Value(v["rate"], p + ".rate", 0, maxRate);
        m.depth = Value(v["depth"], p + ".depth", 0, maxDepth);
        return m;
    }

private:
    const std::string& _file;
    const std::string& _clip;
};

Def::Wave ParseWave(const Checker& c, const std::string& text, const std::string& field) {
    if (text == "sine") return Def::Wave::Sine;
    if (text == "square") return Def::Wave::Square;
    if (text == "triangle") return Def::Wave::Triangle;
    if (text == "saw") return Def::Wave::Saw;
    if (text == "noise") return Def::Wave::Noise;
    c.Fail(field, "unknown wave '" + text + "' (expected sine, square, triangle, saw, noise" +
                      std::string(text == "drums" ? "; a drum track names its kit instead: \"kit\": \"<name>\")" : ")"));
}

// The fields an effect layer and a tune's track share: the voice.
void ParseVoice(const Checker& c, const json& obj, const std::string& p, Def::Layer& l) {
    // The envelope, volume and duty fields fall back to what l already holds, so a field left out
    // keeps the Layer's own default. Duty stops short of 0 and 1, where a square wave would be
    // constant and make no tone.
    l.attack = c.Number(obj, p, "attack", l.attack, 0, 10);
    l.decay = c.Number(obj, p, "decay", l.decay, 0, 10);
    l.sustain = c.Number(obj, p, "sustain", l.sustain, 0, 1);
    l.release = c.Number(obj, p, "release", l.release, 0, 10);
    l.volume = c.Number(obj, p, "volume", l.volume, 0, 4);
    l.duty = c.Number(obj, p, "duty", l.duty, 0.05, 0.95);
    l.vibrato = c.Mod(obj, p, "vibrato", 100, 24);
    l.tremolo = c.Mod(obj, p, "tremolo", 200, 1);
    if (obj.contains("lowpass")) c.Range(obj, p, "lowpass", l.lowpassStart, l.lowpassEnd, 20, 20000);
    l.highpass = c.Number(obj, p, "highpass", 0, 0, 20000);
    l.pan = c.Number(obj, p, "pan", 0, -1, 1);
    l.detune = c.Number(obj, p, "detune", 0, -100, 100);
}

Def::Layer ParseLayer(const Checker& c, const json& obj, const std::string& p, float clipDuration) {
    // p ends in a dot, "layers[0]." for example; the dot is dropped when the error is about the
    // layer itself.
    c.Object(obj, p.substr(0, p.size() - 1));
    c.OnlyKeys(obj, p,
               {"wave", "start", "duration", "freq", "sweep", "sweepTime", "attack", "decay", "sustain", "release",
                "volume", "duty", "vibrato", "tremolo", "lowpass", "highpass", "pan", "detune", "repeat"});
    Def::Layer l;
    l.wave = ParseWave(c, c.String(obj, p, "wave"), p + "wave");
    ParseVoice(c, obj, p, l);
    l.start = c.Number(obj, p, "start", 0, 0, Def::MAX_LENGTH);
    if (obj.contains("duration")) {
        l.duration = c.Value(obj["duration"], p + "duration", 0.001, Def::MAX_LENGTH);
    } else if (clipDuration > 0) {
        // Without its own duration a layer lasts to the clip's end: a 1 s clip and a start of 0.3
        // give 0.7 s. A start past the end would give a negative length, so it is held at 0.001.
        // This is the held time; the release comes after it.
        l.duration = std::max(0.001f, clipDuration - l.start);
    } else {
        c.Fail(p + "duration", "is required (or give the clip a duration)");
    }
    if (obj.contains("freq")) {
        c.Range(obj, p, "freq", l.freqStart, l.freqEnd, 20, 20000);
    } else if (l.wave == Def::Wave::Noise) {
        // Noise without a frequency draws a new random value for each sample; with one,
        // RenderLayer holds each value for a cycle of that frequency. Other waves have no such
        // meaning and must name a frequency.
        l.hasFreq = false;
    } else {
        c.Fail(p + "freq", "is required for a " + c.String(obj, p, "wave") + " wave");
    }
    if (obj.contains("sweep")) {
        const std::string s = c.String(obj, p, "sweep");
        if (s == "exp") {
            l.sweep = Def::Sweep::Exp;
        } else if (s == "linear") {
            l.sweep = Def::Sweep::Linear;
        } else if (s == "step") {
            l.sweep = Def::Sweep::Step;
        } else {
            c.Fail(p + "sweep", "unknown sweep '" + s + "' (expected exp, linear or step)");
        }
    }
    // Zero, also the default, makes RenderLayer sweep over the layer's whole duration.
    l.sweepTime = c.Number(obj, p, "sweepTime", 0, 0, Def::MAX_LENGTH);
    if (obj.contains("repeat")) {
        const json& r = obj["repeat"];
        c.Object(r, p + "repeat");
        c.OnlyKeys(r, p + "repeat.", {"count", "interval"});
        if (!r.contains("count")) c.Fail(p + "repeat.count", "is required");
        if (!r.contains("interval")) c.Fail(p + "repeat.interval", "is required");
        // Counts arrive as floats; whole numbers up to 64 are exact in float, so comparing with
        // floor is a reliable test for a fraction.
        const float count = c.Value(r["count"], p + "repeat.count", 1, 64);
        if (count != std::floor(count)) c.Fail(p + "repeat.count", "expected a whole number, got " + r["count"].dump());
        l.repeatCount = static_cast<int>(count);
        l.repeatInterval = c.Value(r["interval"], p + "repeat.interval", 0, 10);
    }
    return l;
}

// "C4" -> 261.63 Hz; false when the text is not a note.
bool ParseNote(const std::string& text, float& freq) {
    if (text.size() < 2) return false;
    // Semitones above C, indexed by letter from A. Octaves change at C, so A and B lie at the top
    // of theirs.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return false;
    int semitone = semis[letter - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    // Rejects a name such as "C#" that has no octave digits left.
    if (i >= text.size()) return false;
    int octave = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        octave = octave * 10 + (text[i] - '0');
    }
    if (octave > 8) return false;
    // A4 gives (4 + 1) * 12 + 9 = 69, hence 440 Hz; C4 gives 60, nine semitones lower, hence
    // 261.63 Hz. Accidentals may cross an octave: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    freq = static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
    return true;
}

// Splits the pattern into steps at whitespace, from one string or a list of strings read as one
// sequence. t.drums must be set before the call, as it decides whether a token holds notes or hit
// names, and t.steps must be empty, as token numbers are used as indices into it.
void ParsePattern(const Checker& c, const json& value, const std::string& field, Def::Track& t) {
    std::vector<std::pair<std::string, std::string>> tokens;  // token, field it came from
    auto add = [&](const json& v, const std::string& f) {
        if (!v.is_string()) c.Fail(f, "expected a string of steps, got " + v.dump());
        std::istringstream in(v.get<std::string>());
        std::string token;
        while (in >> token) tokens.emplace_back(token, f);
    };
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) add(value[i], field + "[" + std::to_string(i) + "]");
    } else {
        add(value, field);
    }
    if (tokens.empty()) c.Fail(field, "has no steps");
    // Index of the step that a following '-' would lengthen, or -1 after a rest and at the start.
    int lastStart = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const auto& [token, f] = tokens[i];
        const std::string where = "step " + std::to_string(i + 1) + " '" + token + "': ";
        Def::Track::Step step;
        if (token == ".") {
            lastStart = -1;
        } else if (token == "-") {
            if (t.drums) c.Fail(f, where + "drum hits cannot be held");
            if (lastStart < 0) c.Fail(f, where + "'-' holds the previous notes, but there are none");
            // The hold lengthens the earlier step, and an empty step is still added below, so
            // there is one step per token. "C4 - - ." makes four steps, the first with length 3.
            ++t.steps[lastStart].length;
        } else {
            std::istringstream parts(token);
            std::string part;
            while (std::getline(parts, part, '+')) {
                if (t.drums) {
                    // The kit is checked once every sound file is read (UseKits): it may live in another file.
                    if (part.empty()) c.Fail(f, where + "empty drum hit");
                    step.hits.push_back(part);
                    // Kept so that UseKits can report an unknown hit at its exact place in the
                    // pattern, long after the tokens are gone.
                    step.field = f;
                    step.where = where;
                } else {
                    float freq = 0;
                    if (!ParseNote(part, freq)) c.Fail(f, where + "'" + part + "' is not a note like C4, F#3 or Bb2");
                    step.freqs.push_back(freq);
                }
            }
            if (step.freqs.empty() && step.hits.empty()) c.Fail(f, where + "empty chord");
            step.length = 1;
            lastStart = static_cast<int>(i);
        }
        t.steps.push_back(std::move(step));
    }
}

// ---- rendering --------------------------------------------------------------------------------------

uint32_t Hash(const std::string& s, uint32_t salt) {
    uint32_t h = 2166136261u ^ salt;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    // The noise generator stays at zero once its state is zero, so a zero hash becomes 1.
    return h ? h : 1;
}

struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to -1..1; a state of 2147483648 gives 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Band-limited step correction for square and saw waves, so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step per sample. The result is nonzero only within
    // one sample of the wrap, running from 0 up to 1 before it and from -1 back to 0 after it. For
    // a saw this turns the jump from 1 to -1 into a passage through 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Def::Wave wave, double phase, double dt, double duty) {
    switch (wave) {
        case Def::Wave::Sine:
            return std::sin(TWO_PI * phase);
        case Def::Wave::Triangle:
            // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it gets no
            // step correction.
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Def::Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Def::Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // Moves the phase so that the falling edge at duty lands on 0, where PolyBlep expects
            // a step. The rising edge at phase 0 was corrected just above with the opposite sign.
            double shifted = phase + (1.0 - duty);
            if (shifted >= 1.0) shifted -= 1.0;
            v -= PolyBlep(shifted, dt);
            // Keep narrow pulses centred so the note starts and ends without a DC step.
            return v - (2.0 * duty - 1.0);
        }
        case Def::Wave::Noise:
            // RenderLayer draws noise itself and does not come here for it.
            return 0.0;
    }
    return 0.0;
}

// Envelope level while the note is held.
struct Envelope {
    double attack, decay, sustain, release, hold, offLevel;
    explicit Envelope(const Def::Layer& l)
        : attack(std::max(0.001, static_cast<double>(l.attack))),
          decay(std::max(0.002, static_cast<double>(l.decay))),
          sustain(l.sustain),
          // Very short releases click; a few milliseconds are inaudible as a fade.
          release(std::max(0.004, static_cast<double>(l.release))),
          hold(l.duration) {
        // The level reached when the note is let go, from which the release fades. With an attack
        // of 0.1 s and a hold of 0.05 s it is 0.5, so a note cut off in its attack does not jump
        // to the sustain level. It needs the other members set, hence its place in the body.
        offLevel = Held(hold);
    }
    double Held(double t) const {
        if (t < attack) return t / attack;
        t -= attack;
        if (t < decay) {
            // The squared curve falls fast at first and flattens out as it meets the sustain
            // level, so there is no corner at the end of the decay.
            const double x = 1.0 - t / decay;
            return sustain + (1.0 - sustain) * x * x;
        }
        return sustain;
    }
    double At(double t) const {
        if (t < hold) return Held(t);
        // The fade is squared as well and reaches 0 at hold + release, which is what Length
        // returns.
        const double x = 1.0 - (t - hold) / release;
        return x > 0 ? offLevel * x * x : 0.0;
    }
    double Length() const { return hold + release; }
};

// Adds one layer (one note) into out, starting at startSeconds. With wrap, samples past the end continue at
// the start (looping music).
void RenderLayer(const Def::Layer& l, std::vector<float>& out, int channels, double startSeconds, bool wrap,
                 uint32_t seed) {
    const size_t frames = out.size() / static_cast<size_t>(channels);
    if (frames == 0) return;
    const Envelope env(l);
    // Covers the held time and the release, so a note sounds for longer than its duration.
    const size_t n = static_cast<size_t>(std::ceil(env.Length() * SR));
    const long long first = std::llround(startSeconds * SR);
    const double sweepTime = l.sweepTime > 0 ? l.sweepTime : std::max(0.001, static_cast<double>(l.duration));
    const double freqRatio = l.freqStart > 0 ? static_cast<double>(l.freqEnd) / l.freqStart : 1.0;
    const bool sweeping = l.freqEnd != l.freqStart;
    const double detuneRatio = std::exp2(l.detune / 1200.0);
    const bool lowpass = l.lowpassStart > 0;
    const bool lowSweep = lowpass && l.lowpassEnd != l.lowpassStart;
    const double lowRatio = lowpass ? static_cast<double>(l.lowpassEnd) / l.lowpassStart : 1.0;
    // Coefficient of a one-pole lowpass for a cutoff in Hz. The cutoff is capped at 0.45 of the
    // sample rate, which keeps it below half the rate.
    auto lowCoef = [](double fc) { return 1.0 - std::exp(-TWO_PI * std::min(fc, SR * 0.45) / SR); };
    double lowA = lowpass ? lowCoef(l.lowpassStart) : 1.0;
    const double hpA = l.highpass > 0 ? 1.0 / (1.0 + TWO_PI * l.highpass / SR) : 0.0;
    double gainL = 1, gainR = 1;
    if (channels == 2) {
        // Equal-power panning: pan -1..1 becomes an angle of 0 to 90 degrees. The factor of root
        // two makes the centre 1.0 on both sides; hard left gives about 1.41 on the left and 0 on
        // the right.
        const double angle = (l.pan + 1.0) * 0.25 * 3.141592653589793;
        gainL = std::cos(angle) * 1.4142135623730951;
        gainR = std::sin(angle) * 1.4142135623730951;
    }
    Noise noise{seed};
    // The second, detuned oscillator starts a quarter cycle ahead, so the pair does not begin in
    // phase.
    double phase = 0, phase2 = 0.25, lp1 = 0, lp2 = 0, hpY = 0, hpX = 0;
    float held = noise.Next();

    for (size_t i = 0; i < n; ++i) {
        long long idx = first + static_cast<long long>(i);
        if (wrap) {
            // Modulo rather than one subtraction, since a note with a long release may pass the
            // end of a short tune more than once.
            idx %= static_cast<long long>(frames);
        } else if (idx >= static_cast<long long>(frames)) {
            break;
        }
        if (idx < 0) continue;
        const double t = static_cast<double>(i) / SR;

        double freq = l.freqStart;
        if (sweeping) {
            // Past sweepTime s stays at 1, so the end frequency is held for the rest of the note,
            // release included.
            const double s = std::min(t / sweepTime, 1.0);
            switch (l.sweep) {
                // From 200 to 800 Hz, the halfway point is 400 Hz for Exp, which covers equal
                // musical intervals in equal times, 500 Hz for Linear, and still 200 Hz for Step,
                // which jumps when sweepTime is reached.
                case Def::Sweep::Exp: freq = l.freqStart * std::pow(freqRatio, s); break;
                case Def::Sweep::Linear: freq = l.freqStart + (l.freqEnd - l.freqStart) * s; break;
                case Def::Sweep::Step: freq = s < 1.0 ? l.freqStart : l.freqEnd; break;
            }
        }
        // Depth is in semitones either way: 12 swings the pitch between half and double the
        // frequency.
        if (l.vibrato.depth > 0) freq *= std::exp2(l.vibrato.depth * std::sin(TWO_PI * l.vibrato.rate * t) / 12.0);
        const double dt = freq / SR;

        double v;
        if (l.wave == Def::Wave::Noise) {
            if (l.hasFreq) {
                phase += dt;
                if (phase >= 1.0) {
                    // Vibrato can lift the frequency above the sample rate (20000 Hz times 4 at a
                    // depth of 24), making dt more than 1, so all whole cycles are removed and not
                    // just one.
                    phase -= std::floor(phase);
                    held = noise.Next();
                }
                v = held;
            } else {
                v = noise.Next();
            }
        } else {
            v = Oscillator(l.wave, phase, dt, l.duty);
            phase += dt;
            phase -= std::floor(phase);
            if (l.detune != 0) {
                // detune is in cents: 100 puts the second oscillator one semitone higher.
                // Averaging the two keeps the level of a single oscillator.
                const double dt2 = dt * detuneRatio;
                v = 0.5 * (v + Oscillator(l.wave, phase2, dt2, l.duty));
                phase2 += dt2;
                phase2 -= std::floor(phase2);
            }
        }
        if (l.highpass > 0) {
            // One-pole highpass: it follows changes in the input and lets a steady level decay to
            // 0. It comes before the lowpass, and both filter the raw wave before the envelope is
            // applied.
            hpY = hpA * (hpY + v - hpX);
            hpX = v;
            v = hpY;
        }
        if (lowpass) {
            if (lowSweep && (i & 31) == 0) {
                // Recomputed every 32 samples, as exp and pow for each one would be costly. The
                // cutoff glides exponentially over the same sweepTime as the pitch, whatever sweep
                // shape the layer names.
                lowA = lowCoef(l.lowpassStart * std::pow(lowRatio, std::min(t / sweepTime, 1.0)));
            }
            // Two equal one-pole stages in series, which cut more steeply above the cutoff than
            // one would.
            lp1 += lowA * (v - lp1);
            lp2 += lowA * (lp1 - lp2);
            v = lp2;
        }
        double amp = env.At(t) * l.volume;
        // Tremolo only lowers the level: it starts at full and dips to 1 - depth halfway through
        // each cycle, so a depth of 0.4 swings between 1 and 0.6.
        if (l.tremolo.depth > 0) amp *= 1.0 - l.tremolo.depth * 0.5 * (1.0 - std::cos(TWO_PI * l.tremolo.rate * t));
        v *= amp;
        if (channels == 2) {
            // Added, not assigned, so overlapping notes sum. The sum may exceed 1 until Normalize
            // scales the whole buffer.
            out[2 * idx] += static_cast<float>(v * gainL);
            out[2 * idx + 1] += static_cast<float>(v * gainR);
        } else {
            out[idx] += static_cast<float>(v);
        }
    }
}

float LayerEnd(const Def::Layer& l) {
    const Envelope env(l);
    // The end of the last repeat, release included. A start of 0.1, 3 repeats 0.2 apart and an
    // envelope of 0.4 s end at 0.1 + 0.4 + 0.4 = 0.9 s.
    return static_cast<float>(l.start + (l.repeatCount - 1) * l.repeatInterval + env.Length());
}

void Normalize(std::vector<float>& samples, float peak) {
    float max = 0;
    for (float s : samples) max = std::max(max, std::fabs(s));
    // Near silence is left as it is; dividing by so small a peak would blow it up, or divide by
    // zero. Otherwise quiet buffers are raised as well as loud ones lowered, so layer volumes only
    // count relative to each other.
    if (max < 1e-6f) return;
    const float scale = peak / max;
    for (float& s : samples) s *= scale;
}

// A drum kit: hit names to lists of layers.
void ParseKit(const Checker& c, const json& value, Def& d) {
    c.OnlyKeys(value, "", {"type", "hits"});
    if (!value.contains("hits")) c.Fail("hits", "is required");
    const json& hits = value["hits"];
    if (!hits.is_object() || hits.empty()) c.Fail("hits", "expected an object of hits by name, got " + hits.dump());
    for (auto it = hits.begin(); it != hits.end(); ++it) {
        const std::string& hit = it.key();
        const std::string p = "hits." + hit;
        if (hit.empty() || hit == "." || hit == "-" ||
            hit.find_first_of("+ \t\r\n") != std::string::npos) {
            c.Fail(p, "a hit's name is written in patterns, so it cannot be empty, '.', '-' or hold '+' or spaces");
        }
        const json& layers = it.value();
        if (!layers.is_array() || layers.empty()) c.Fail(p, "expected a non-empty list of layers, got " + layers.dump());
        std::vector<Def::Layer> parsed;
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string lp = p + "[" + std::to_string(i) + "].";
            // ParseLayer accepts pan, so it has to be refused beforehand; RenderTune would
            // overwrite it with the track's. Entries that are not objects fall through to
            // ParseLayer, which reports them.
            if (layers[i].is_object() && layers[i].contains("pan")) {
                c.Fail(lp + "pan", "a hit takes the pan of the drum track that plays it");
            }
            // The clip duration of 0 means there is no length to inherit, so each layer of a hit
            // must give its own.
            parsed.push_back(ParseLayer(c, layers[i], lp, 0));
        }
        d.hits[hit] = std::move(parsed);
    }
}

}  // namespace

SoundDefinition SoundDefinition::Parse(const json& value, const std::string& name, const std::string& file) {
    Checker c(file, name);
    c.Object(value, "");
    SoundDefinition d;
    d.name = name;
    d.file = file;
    // A definition without a type is an effect.
    std::string type = value.contains("type") ? c.String(value, "", "type") : "effect";
    if (type != "effect" && type != "music" && type != "kit") {
        c.Fail("type", "unknown type '" + type + "' (expected effect, music or kit)");
    }
    d.music = type == "music";
    d.kit = type == "kit";
    if (d.kit) {
        ParseKit(c, value, d);
        return d;
    }
    d.peak = c.Number(value, "", "peak", 0.8f, 0.05, 1.0);

    if (!d.music) {
        c.OnlyKeys(value, "", {"type", "peak", "stereo", "loop", "duration", "layers"});
        d.stereo = c.Bool(value, "", "stereo", false);
        d.loop = c.Bool(value, "", "loop", false);
        d.duration = c.Number(value, "", "duration", 0, 0.01, MAX_LENGTH);
        if (d.loop && d.duration <= 0) c.Fail("duration", "is required for a loop (it is the loop's length)");
        if (!value.contains("layers")) c.Fail("layers", "is required");
        const json& layers = value["layers"];
        if (!layers.is_array() || layers.empty()) c.Fail("layers", "expected a non-empty list, got " + layers.dump());
        for (size_t i = 0; i < layers.size(); ++i) {
            d.layers.push_back(ParseLayer(c, layers[i], "layers[" + std::to_string(i) + "].", d.duration));
        }
        // With no duration given, the layers decide the length, so it is only known and checked
        // once they are parsed. With one given, layers that run past it are cut when rendered.
        if (d.duration <= 0) {
            float end = 0;
            for (auto& l : d.layers) end = std::max(end, LayerEnd(l));
            if (end > MAX_LENGTH) {
                c.Fail("layers", "the sound would last " + Num(end) + " s, longer than " + Num(MAX_LENGTH) + " s");
            }
        }
        return d;
    }

    c.OnlyKeys(value, "", {"type", "peak", "tempo", "stepsPerBeat", "tracks"});
    if (!value.contains("tempo")) c.Fail("tempo", "is required");
    d.tempo = c.Number(value, "", "tempo", 120, 30, 300);
    const float spb = c.Number(value, "", "stepsPerBeat", 2, 1, 8);
    if (spb != std::floor(spb)) c.Fail("stepsPerBeat", "expected a whole number, got " + value["stepsPerBeat"].dump());
    d.stepsPerBeat = static_cast<int>(spb);
    if (!value.contains("tracks")) c.Fail("tracks", "is required");
    const json& tracks = value["tracks"];
    if (!tracks.is_array() || tracks.empty()) c.Fail("tracks", "expected a non-empty list, got " + tracks.dump());
    size_t longest = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string p = "tracks[" + std::to_string(i) + "].";
        const json& obj = tracks[i];
        c.Object(obj, p.substr(0, p.size() - 1));
        c.OnlyKeys(obj, p,
                   {"name", "wave", "kit", "attack", "decay", "sustain", "release", "volume", "duty", "vibrato",
                    "tremolo", "lowpass", "highpass", "pan", "detune", "gate", "echo", "pattern"});
        Track t;
        t.name = obj.contains("name") ? c.String(obj, p, "name") : "track " + std::to_string(i + 1);
        if (obj.contains("kit")) {
            if (obj.contains("wave")) c.Fail(p + "wave", "a drum track plays its kit and takes no wave");
            t.kit = c.String(obj, p, "kit");
            t.drums = true;
            // The voice's wave is not rendered for a drum track: RenderTune takes the sound from
            // the kit's layers and uses just the voice's volume and pan.
            t.voice.wave = Def::Wave::Noise;
        } else {
            t.voice.wave = ParseWave(c, c.String(obj, p, "wave"), p + "wave");
        }
        ParseVoice(c, obj, p, t.voice);
        t.gate = c.Number(obj, p, "gate", 1, 0.05, 1);
        if (obj.contains("echo")) {
            const json& e = obj["echo"];
            c.Object(e, p + "echo");
            c.OnlyKeys(e, p + "echo.", {"delay", "feedback", "mix"});
            if (!e.contains("delay")) c.Fail(p + "echo.delay", "is required");
            // The minimum of 0.01 matters: RenderTune takes a delay above 0 as the sign that the
            // track has an echo.
            t.echo.delay = c.Value(e["delay"], p + "echo.delay", 0.01, 2);
            t.echo.feedback = c.Number(e, p + "echo.", "feedback", 0, 0, 0.9);
            t.echo.mix = c.Number(e, p + "echo.", "mix", 0.3f, 0, 1);
        }
        if (!obj.contains("pattern")) c.Fail(p + "pattern", "is required");
        ParsePattern(c, obj["pattern"], p + "pattern", t);
        longest = std::max(longest, t.steps.size());
        d.tracks.push_back(std::move(t));
    }
    for (size_t i = 0; i < d.tracks.size(); ++i) {
        const size_t steps = d.tracks[i].steps.size();
        // Shorter tracks repeat a whole number of times: 8 steps fit a 32-step tune, 12 do not.
        // ParsePattern refuses empty patterns, so steps is not zero here.
        if (longest % steps != 0) {
            c.Fail("tracks[" + std::to_string(i) + "].pattern",
                   "has " + std::to_string(steps) + " steps, which does not divide the tune's " +
                       std::to_string(longest) + " steps (shorter tracks repeat to fill the tune)");
        }
    }
    if (d.RenderedLength() > MAX_LENGTH) {
        c.Fail("tracks", "the tune would last " + Num(d.RenderedLength()) + " s, longer than " + Num(MAX_LENGTH) + " s");
    }
    return d;
}

// Runs after Parse, once the kits can be found; findKit answers null for an unknown name.
// Definitions without drum tracks are left unchanged.
void SoundDefinition::UseKits(const std::function<const SoundDefinition*(const std::string&)>& findKit) {
    Checker c(file, name);
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        if (!t.drums) continue;
        const std::string p = "tracks[" + std::to_string(i) + "].";
        const SoundDefinition* kitDef = findKit(t.kit);
        if (!kitDef) c.Fail(p + "kit", "no drum kit named '" + t.kit + "'");
        if (!kitDef->kit) c.Fail(p + "kit", "'" + t.kit + "' is a sound clip, not a drum kit");
        for (const auto& step : t.steps) {
            for (const std::string& hit : step.hits) {
                // Each hit is checked here, which is why RenderTune can fetch them with at()
                // without meeting a missing name.
                if (kitDef->hits.count(hit)) continue;
                std::string known;
                for (const auto& [k, layers] : kitDef->hits) known += (known.empty() ? "" : ", ") + k;
                c.Fail(step.field, step.where + "the kit '" + t.kit + "' has no hit '" + hit + "' (it has: " + known +
                                       ")");
            }
        }
        // A copy, so the kit's definition need not outlive this one; later changes to the kit do
        // not reach the tune. The flag set next is what CheckRenderable asks for.
        t.kitHits = kitDef->hits;
        t.kitResolved = true;
    }
}

float SoundDefinition::RenderedLength() const {
    if (music) {
        size_t longest = 0;
        for (auto& t : tracks) longest = std::max(longest, t.steps.size());
        // 32 steps at tempo 120 with 2 steps per beat last 32 * 60 / 120 / 2 = 8 s. Releases and
        // echoes do not lengthen a tune, as they wrap to its start.
        return static_cast<float>(longest * 60.0 / tempo / stepsPerBeat);
    }
    if (duration > 0) return duration;
    float end = 0;
    for (auto& l : layers) end = std::max(end, LayerEnd(l));
    // The extra 5 ms of silence leave room for the 3 ms fade of FadeEnd, so it does not touch the
    // last release.
    return end + 0.005f;
}

namespace {

// Echo taps of a loop wrap round too, so the loop's start hears the echoes of its end.
void ApplyEcho(std::vector<float>& buf, const Def::Echo& echo) {
    const size_t frames = buf.size() / 2;
    if (frames == 0) return;
    const size_t shift = static_cast<size_t>(std::llround(echo.delay * SR)) % frames;
    // Taps read from this copy; reading buf would echo the echoes added so far. Feedback comes
    // from the shrinking gain instead: a mix of 0.3 and feedback of 0.5 give 0.3, 0.15, 0.075 and
    // so on, ending after six taps, when the gain falls below 0.005.
    const std::vector<float> dry = buf;
    double gain = echo.mix;
    for (int k = 1; k <= 16 && gain > 0.005; ++k) {
        const size_t offset = (shift * static_cast<size_t>(k)) % frames;
        const float g = static_cast<float>(gain);
        for (size_t i = 0; i < frames; ++i) {
            size_t j = i + offset;
            // Both i and offset are below frames, so one subtraction is enough to wrap.
            if (j >= frames) j -= frames;
            buf[2 * j] += dry[2 * i] * g;
            buf[2 * j + 1] += dry[2 * i + 1] * g;
        }
        gain *= echo.feedback;
    }
}

std::vector<float> RenderTune(const Def& d, size_t frames) {
    std::vector<float> mix(frames * 2, 0.0f);
    const double stepSeconds = 60.0 / d.tempo / d.stepsPerBeat;
    size_t longest = 0;
    for (auto& t : d.tracks) longest = std::max(longest, t.steps.size());
    for (size_t ti = 0; ti < d.tracks.size(); ++ti) {
        const Def::Track& t = d.tracks[ti];
        // Each track gets a buffer of its own, so its echo does not pick up the other tracks.
        std::vector<float> buf(frames * 2, 0.0f);
        uint32_t seed = Hash(d.name + "/" + t.name, static_cast<uint32_t>(ti));
        for (size_t rep = 0; rep * t.steps.size() < longest; ++rep) {
            for (size_t s = 0; s < t.steps.size(); ++s) {
                const auto& step = t.steps[s];
                const double start = static_cast<double>(rep * t.steps.size() + s) * stepSeconds;
                for (float f : step.freqs) {
                    Def::Layer v = t.voice;
                    v.freqStart = v.freqEnd = f;
                    // A step of length 3 at 0.25 s per step with a gate of 0.8 is held for 0.6 s;
                    // the release then follows.
                    v.duration = static_cast<float>(step.length * stepSeconds * t.gate);
                    // Moving the seed on for each note gives repeated noise notes different
                    // samples, still the same ones on each run.
                    seed += 7919;
                    RenderLayer(v, buf, 2, start, true, seed);
                }
                for (const std::string& hit : step.hits) {
                    for (const Def::Layer& layer : t.kitHits.at(hit)) {
                        Def::Layer v = layer;
                        // v is a copy, so the track's volume scales the hit without changing the
                        // stored kit. The hit keeps its own envelope and filters.
                        v.volume *= t.voice.volume;
                        v.pan = t.voice.pan;
                        for (int r = 0; r < v.repeatCount; ++r) {
                            seed += 7919;
                            RenderLayer(v, buf, 2, start + v.start + r * v.repeatInterval, true, seed);
                        }
                    }
                }
            }
        }
        if (t.echo.delay > 0 && t.echo.mix > 0) ApplyEcho(buf, t.echo);
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += buf[i];
    }
    // Scaled once, after all tracks are summed, so the balance between them is kept.
    Normalize(mix, d.peak);
    return mix;
}

// The overhang past the loop's end fades into its start (equal power), so the end runs into the start.
// Kept out of line: GCC 12's loop vectoriser crashes on it once it is inlined into its caller.
[[gnu::noinline]] void CrossfadeLoop(std::vector<float>& out, size_t frames, size_t overlap, int channels) {
    for (size_t i = 0; i < overlap; ++i) {
        // At i = 0 the overhang has full gain and the start none, so the loop's first frame is the
        // one that follows its last and the seam is continuous. Over the overlap the gains trade
        // places. out must hold frames + overlap frames, with overlap no larger than frames.
        const double x = static_cast<double>(i) / static_cast<double>(overlap) * 0.5 * 3.141592653589793;
        const float gainIn = static_cast<float>(std::sin(x));
        const float gainOut = static_cast<float>(std::cos(x));
        for (int ch = 0; ch < channels; ++ch) {
            const size_t a = i * static_cast<size_t>(channels) + static_cast<size_t>(ch);
            const size_t b = (frames + i) * static_cast<size_t>(channels) + static_cast<size_t>(ch);
            out[a] = out[a] * gainIn + out[b] * gainOut;
        }
    }
    out.resize(frames * static_cast<size_t>(channels));
}

// A tail cut short by the clip's duration still ends smoothly.
void FadeEnd(std::vector<float>& out, size_t frames, int channels) {
    // 3 ms is 132 frames at 44100 Hz, or the whole clip if it is shorter. The loop runs backwards
    // from the last frame, which becomes exactly 0.
    const size_t fade = std::min<size_t>(frames, static_cast<size_t>(0.003 * SR));
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        for (int ch = 0; ch < channels; ++ch) out[(frames - 1 - i) * static_cast<size_t>(channels) + static_cast<size_t>(ch)] *= g;
    }
}

std::vector<float> RenderEffect(const Def& d, size_t frames) {
    const int channels = d.stereo ? 2 : 1;
    // A loop is rendered a little longer and its overhang crossfaded into the start.
    const size_t overlap = d.loop ? static_cast<size_t>(std::min(0.05, d.RenderedLength() / 4.0) * SR) : 0;
    std::vector<float> out((frames + overlap) * static_cast<size_t>(channels), 0.0f);
    for (size_t li = 0; li < d.layers.size(); ++li) {
        Def::Layer l = d.layers[li];
        // A layer that lasts to the loop's end is held through the overhang too; otherwise its
        // release would begin there and the crossfade would dip. The small tolerance absorbs float
        // rounding in start + duration.
        if (d.loop && l.start + l.duration >= d.duration - 1e-4f) l.duration += static_cast<float>(overlap / SR);
        uint32_t seed = Hash(d.name, static_cast<uint32_t>(li));
        for (int r = 0; r < l.repeatCount; ++r) {
            seed += 7919;
            RenderLayer(l, out, channels, l.start + r * l.repeatInterval, false, seed);
        }
    }
    if (d.loop) {
        CrossfadeLoop(out, frames, overlap, channels);
    } else {
        FadeEnd(out, frames, channels);
    }
    // Done after the crossfade or fade, since either can change the loudest sample.
    Normalize(out, d.peak);
    return out;
}

}  // namespace

void SoundDefinition::CheckRenderable() const {
    // Both renderers rely on this check: a kit has no layers or tracks of its own, and a drum
    // track without its kit's hits would fail in the middle of rendering.
    if (kit) throw ContentError::At(file, name, "", "is a drum kit, which tunes play; it is not a clip");
    for (const auto& t : tracks) {
        if (t.drums && !t.kitResolved) throw ContentError::At(file, name, "", "its drum kits were not looked up");
    }
}

// Both renderers return exactly this many frames; a loop's overhang is trimmed off again.
size_t SoundDefinition::FrameCount() const { return static_cast<size_t>(std::llround(RenderedLength() * SR)); }

// Must agree with the buffers: RenderTune writes two channels whatever the definition says, and
// RenderEffect follows stereo.
int SoundDefinition::Channels() const { return music || stereo ? 2 : 1; }

std::vector<float> SoundDefinition::RenderSamples() const {
    CheckRenderable();
    return music ? RenderTune(*this, FrameCount()) : RenderEffect(*this, FrameCount());
}

std::shared_ptr<AudioClip> SoundDefinition::Render() const {
    return std::make_shared<AudioClip>(name, Channels(), RenderSamples());
}

}  // namespace Engine
