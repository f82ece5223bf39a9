/*
 * Turns a skeleton JSON file into SkeletonData and samples the curves read from it. Load returns
 * the cached object for a path, or reads the text, passes the parsed document to Parse and stores
 * the result. Parse walks the skins and then the animations through a Reader whose failed checks
 * throw, so half-read data does not get out. PoseAnimation::Apply later evaluates the curves and
 * mixes them into a pose by weight. The cache is shared by all loads, and the name tables tie
 * words in the file to enum values by position.
 */
#include "engine/skeleton/skeleton_data.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "engine/content/content_error.h"
#include "engine/core/json_parse.h"
#include "engine/core/paths.h"

namespace Engine {

using nlohmann::json;

namespace {

// A name's position is its enum value: reading casts the index to the enum, and the Name functions
// index with the value. These lists must therefore keep the order of the enums' declarations.
constexpr const char* PATTERN_NAMES[] = {"plain", "stripes", "dots", "star", "ring", "split", "checker"};
constexpr const char* EYE_STYLE_NAMES[] = {"round", "happy", "big", "sleepy", "wink", "star", "angry", "dot"};
constexpr const char* MARK_NAMES[] = {"none", "round", "square"};

template <class E, size_t N>
std::optional<E> FromName(const char* const (&names)[N], const std::string& name) {
    // The match is exact, case included; a miss gives nullopt so that the caller can word the
    // error.
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <size_t N>
std::string NameList(const char* const (&names)[N]) {
    std::string out;
    for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(names[i]);
    return out;
}

std::string NameList(const std::vector<const char*>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + std::string(names[i]);
    return out;
}

// Eases a fraction in 0..1 with a flat start and end: 0.25 becomes 0.0625 * 2.5 = 0.15625, while
// 0, 0.5 and 1 stay as they are.
float Smooth(float x) { return x * x * (3 - 2 * x); }

// Turns every mistake in a skeleton file into a ContentError naming the file, the entry and the field.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    // Being noreturn, it lets the readers use a value right after its check, and lets ReadCurve
    // end in a failure without a return.
    [[noreturn]] void Fail(const std::string& entry, const std::string& field, const std::string& problem) const {
        throw ContentError::At(_file, entry, field, problem);
    }

    void OnlyFields(const json& object, const std::string& entry, const std::vector<const char*>& allowed) const {
        for (const auto& [key, value] : object.items()) {
            if (!key.empty() && key.front() == '_') continue;  // authors' notes
            // The init-capture gives the lambda an ordinary name for the key, because C++17 does
            // not let a lambda capture a structured binding directly.
            if (std::none_of(allowed.begin(), allowed.end(), [&name = key](const char* a) { return name == a; })) {
                Fail(entry, key, "unknown field (expected one of " + NameList(allowed) + ")");
            }
        }
    }

    // A fallback makes the field optional, but it covers absence alone: a field that is present
    // with another type, null included, still fails.
    std::string String(const json& object, const std::string& entry, const char* field,
                       std::optional<std::string> fallback = std::nullopt) const {
        auto it = object.find(field);
        if (it == object.end()) {
            if (fallback) return *fallback;
            Fail(entry, field, "missing");
        }
        if (!it->is_string()) Fail(entry, field, "expected a string, got " + it->dump());
        return it->get<std::string>();
    }

    float Number(const json& value, const std::string& entry, const std::string& field) const {
        if (!value.is_number()) Fail(entry, field, "expected a number, got " + value.dump());
        const double v = value.get<double>();
        // Finite as a float too: 1e300 would become an endless duration.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            Fail(entry, field, "expected a finite number, got " + value.dump());
        }
        return static_cast<float>(v);
    }

    Color ReadColor(const json& object, const std::string& entry, const char* field) const {
        const std::string text = String(object, entry, field);
        // The length is tested first, so the range after '#' is valid. At most eight hex digits
        // remain, which fit the 32 bits read below. The cast matters because isxdigit is undefined
        // for negative chars.
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text.front() == '#' &&
                             std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
        if (!shapeOk) Fail(entry, field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        uint32_t rgba = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
        // Six digits carry no alpha, so an opaque one is appended: FF8000 becomes FF8000FF.
        if (text.size() == 7) rgba = (rgba << 8) | 0xFF;
        return Color::FromRGBA(rgba);
    }

    template <class E, size_t N>
    E ReadName(const json& object, const std::string& entry, const char* field, const char* const (&names)[N],
               const char* what) const {
        const std::string text = String(object, entry, field);
        auto v = FromName<E>(names, text);
        if (!v) Fail(entry, field, "unknown " + std::string(what) + " '" + text + "' (expected " + NameList(names) + ")");
        return *v;
    }

    PoseCurve ReadCurve(const json& value, const std::string& entry, const std::string& field) const {
        // Three forms are accepted: a plain number is a constant, a bare list is keys with smooth
        // easing, and an object holds either a wave or keys with an optional ease.
        if (value.is_number()) return PoseCurve::Constant(Number(value, entry, field));
        if (value.is_array()) return PoseCurve::FromKeys(ReadKeys(value, entry, field), CurveEase::Smooth);
        if (value.is_object()) {
            if (value.contains("wave")) {
                // A wave stands alone, so \"keys\" or \"ease\" beside it is rejected rather than
                // ignored.
                OnlyFields(value, entry, {"wave"});
                const json& w = value["wave"];
                if (!w.is_array() || w.size() < 3 || w.size() > 4) {
                    Fail(entry, field + ".wave", "expected [base, amplitude, cycles] or [base, amplitude, cycles, phase]");
                }
                // The size check above keeps the loop inside these four slots. A list of three,
                // such as [0, 0.1, 2], leaves the phase at 0.
                float p[4] = {0, 0, 1, 0};
                for (size_t i = 0; i < w.size(); ++i) p[i] = Number(w[i], entry, field + ".wave[" + std::to_string(i) + "]");
                return PoseCurve::Wave(p[0], p[1], p[2], p[3]);
            }
            OnlyFields(value, entry, {"keys", "ease"});
            if (!value.contains("keys")) Fail(entry, field, "expected \"keys\" or \"wave\"");
            CurveEase ease = CurveEase::Smooth;
            if (value.contains("ease")) {
                // The order must match CurveEase, since FromName casts the position.
                static constexpr const char* EASES[] = {"smooth", "linear", "step"};
                const json& e = value["ease"];
                // A value that is not a string becomes nullopt and so ends in the same error as an
                // unknown name.
                auto parsed = e.is_string() ? FromName<CurveEase>(EASES, e.get<std::string>()) : std::nullopt;
                if (!parsed) Fail(entry, field + ".ease", "expected " + NameList(EASES) + ", got " + e.dump());
                ease = *parsed;
            }
            return PoseCurve::FromKeys(ReadKeys(value["keys"], entry, field + ".keys"), ease);
        }
        Fail(entry, field, "expected a number, a list of [time, value] keys or an object, got " + value.dump());
    }

    // [[t, x], ...] with t in 0..1 and never going back.
    template <class F>
    void ReadTimed(const json& list, const std::string& entry, const std::string& field, F&& readValue) const {
        // An empty list is refused here, so keys read from a file have a first and a last entry
        // for Evaluate to use.
        if (!list.is_array() || list.empty()) Fail(entry, field, "expected a non-empty list of [time, value] pairs");
        float last = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            const json& k = list[i];
            if (!k.is_array() || k.size() != 2) Fail(entry, at, "expected [time, value], got " + k.dump());
            const float t = Number(k[0], entry, at);
            if (t < 0 || t > 1) Fail(entry, at, "time " + k[0].dump() + " is outside 0..1 (times are fractions of the animation)");
            // Equal times are allowed and make a jump: with keys [0, 0], [0.5, 0], [0.5, 1], [1,
            // 1] the value is 0 up to 0.5 and 1 from there on.
            if (i > 0 && t < last) Fail(entry, at, "times must not go back");
            last = t;
            readValue(t, k[1], at);
        }
    }

    std::vector<PoseKey> ReadKeys(const json& list, const std::string& entry, const std::string& field) const {
        std::vector<PoseKey> keys;
        ReadTimed(list, entry, field, [&](float t, const json& v, const std::string& at) {
            keys.push_back({t, Number(v, entry, at)});
        });
        return keys;
    }

    template <class E>
    PoseSteps<E> ReadSteps(const json& value, const std::string& entry, const std::string& field,
                           std::optional<E> (*fromName)(const std::string&), const std::string& known) const {
        // Used by both forms, a single name and a timed list, so that they share the same errors;
        // at tells which element was wrong.
        auto one = [&](const json& v, const std::string& at) -> E {
            if (!v.is_string()) Fail(entry, at, "expected a name, got " + v.dump());
            auto e = fromName(v.get<std::string>());
            if (!e) Fail(entry, at, "unknown value '" + v.get<std::string>() + "' (expected " + known + ")");
            return *e;
        };
        PoseSteps<E> steps;
        if (value.is_string()) {
            // A single name becomes one step at time 0.
            steps.steps.push_back({0.0f, one(value, field)});
            return steps;
        }
        ReadTimed(value, entry, field, [&](float t, const json& v, const std::string& at) {
            steps.steps.push_back({t, one(v, at)});
        });
        return steps;
    }

private:
    std::string _file;
};

std::string MouthList() {
    std::string s;
    // Sad is taken as the last shape. One declared after it would be left out of the error text
    // until this bound is moved.
    for (int i = 0; i <= static_cast<int>(MouthShape::Sad); ++i) s += (i ? ", " : "") + std::string(SkeletonPose::MouthName(MouthShape(i)));
    return s;
}
std::string EyesList() {
    std::string s;
    // The same holds here with Wide as the last expression.
    for (int i = 0; i <= static_cast<int>(EyeExpression::Wide); ++i) s += (i ? ", " : "") + std::string(SkeletonPose::EyesName(EyeExpression(i)));
    return s;
}
std::string ChannelList() {
    std::string s;
    for (size_t i = 0; i < POSE_CHANNEL_COUNT; ++i) s += std::string(SkeletonPose::ChannelName(PoseChannel(i))) + ", ";
    // Mouth and eyes are added by hand because they hold names and are not among the numeric
    // channels counted above.
    return s + "mouth, eyes";
}

std::map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    // Built on first use, so a call made during another static's initialisation still finds a
    // constructed map.
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

}  // namespace

// ---- Skin names ----

const char* SkeletonSkin::PatternName(SkinPattern p) { return PATTERN_NAMES[static_cast<size_t>(p)]; }
std::optional<SkinPattern> SkeletonSkin::PatternFromName(const std::string& n) { return FromName<SkinPattern>(PATTERN_NAMES, n); }
const char* SkeletonSkin::EyeStyleName(EyeStyle e) { return EYE_STYLE_NAMES[static_cast<size_t>(e)]; }
std::optional<EyeStyle> SkeletonSkin::EyeStyleFromName(const std::string& n) { return FromName<EyeStyle>(EYE_STYLE_NAMES, n); }
const char* SkeletonSkin::MarkName(SkinMark m) { return MARK_NAMES[static_cast<size_t>(m)]; }
std::optional<SkinMark> SkeletonSkin::MarkFromName(const std::string& n) { return FromName<SkinMark>(MARK_NAMES, n); }

// ---- Curves ----

PoseCurve PoseCurve::Constant(float value) { return FromKeys({{0, value}}, CurveEase::Step); }

PoseCurve PoseCurve::FromKeys(std::vector<PoseKey> keys, CurveEase ease) {
    PoseCurve c;
    c._kind = Kind::Keys;
    c._keys = std::move(keys);
    c._ease = ease;
    // Evaluate reads the first and last key without a check, so an empty list becomes a single key
    // of value 0.
    if (c._keys.empty()) c._keys.push_back({0, 0});
    return c;
}

PoseCurve PoseCurve::Wave(float base, float amplitude, float cycles, float phase) {
    PoseCurve c;
    c._kind = Kind::Wave;
    c._base = base;
    c._amplitude = amplitude;
    c._cycles = cycles;
    c._phase = phase;
    return c;
}

float PoseCurve::Evaluate(float t) const {
    // With base 1, amplitude 0.5, one cycle and no phase, t = 0.25 gives 1.5. A whole number of
    // cycles ends where it began, which lets a loop repeat without a jump.
    if (_kind == Kind::Wave) return _base + _amplitude * std::sin(2 * PI * (_cycles * t + _phase));
    // Outside the keys the nearest value is held. Past these two checks t lies strictly between
    // the first and last key, so there are at least two keys and the scan below stops on a valid
    // one.
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // First key after t; keys are few, a scan is fine.
    size_t i = 1;
    while (i < _keys.size() && _keys[i].time <= t) ++i;
    const PoseKey& a = _keys[i - 1];
    const PoseKey& b = _keys[i];
    const float span = b.time - a.time;
    // Keys that almost coincide would make the division below blow up, so the earlier value is
    // used. Step easing holds that value until the next key's time.
    if (span <= 1e-6f || _ease == CurveEase::Step) return a.value;
    // Between keys (0, 0) and (0.5, 10), t = 0.125 gives x = 0.25; smooth easing turns it into
    // 0.15625 and the result is 1.5625, where linear gives 2.5.
    float x = (t - a.time) / span;
    if (_ease == CurveEase::Smooth) x = Smooth(x);
    return a.value + (b.value - a.value) * x;
}

// ---- Animations ----

void PoseAnimation::Apply(float t, float additiveWeight, float overrideWeight, SkeletonPose& pose) const {
    for (size_t i = 0; i < POSE_CHANNEL_COUNT; ++i) {
        // A channel the animation does not mention is left alone, so what lower tracks or older
        // entries wrote there shows through.
        if (!curves[i]) continue;
        const auto channel = static_cast<PoseChannel>(i);
        const float v = curves[i]->Evaluate(t);
        // Additive channels sum up; the others move towards the new value by the weight: from 2 to
        // 4 at 0.25 gives 2.5.
        if (SkeletonPose::IsAdditive(channel)) {
            pose.values[i] += v * additiveWeight;
        } else {
            pose.values[i] += (v - pose.values[i]) * overrideWeight;
        }
    }
    // Mouth and eyes are names and cannot be blended, so they switch once the override weight
    // reaches one half. An animation without steps for them keeps what the pose had.
    if (overrideWeight >= 0.5f) {
        if (!mouth.empty()) pose.mouth = mouth.At(t);
        if (!eyes.empty()) pose.eyes = eyes.At(t);
    }
}

// ---- Data ----

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& doc, const std::string& file) {
    const Reader reader(file);
    if (!doc.is_object()) reader.Fail("", "", "expected a JSON object with \"skins\" and \"animations\"");
    reader.OnlyFields(doc, "", {"name", "mix", "skins", "animations"});
    auto data = std::make_shared<SkeletonData>();
    data->_file = file;
    data->_name = reader.String(doc, "", "name", std::string());
    if (doc.contains("mix")) {
        data->_defaultMix = reader.Number(doc["mix"], "", "mix");
        if (data->_defaultMix < 0) reader.Fail("", "mix", "must not be negative");
    }

    // The explicit return type hands back a reference into doc; a deduced one would copy the whole
    // list.
    auto list = [&](const char* field) -> const json& {
        auto it = doc.find(field);
        if (it == doc.end()) reader.Fail("", field, "missing");
        if (!it->is_array()) reader.Fail("", field, "expected a list");
        return *it;
    };

    // Skins and animations are lists of objects with unique names; messages name an entry by its name once
    // it has one ("skin '3_1'"), else by its place ("skins[4]").
    std::set<std::string> seen;
    // Returns the label used in later messages and passes the name out through the last parameter.
    // The label changes from place to name as soon as the name is known, so the duplicate error
    // already uses it.
    auto named = [&](const json& items, const std::string& listName, size_t i, const std::string& kind,
                     const std::string& noName, std::string& name) {
        std::string entry = listName + "[" + std::to_string(i) + "]";
        if (!items[i].is_object()) reader.Fail(entry, "", "expected an object");
        name = reader.String(items[i], entry, "name");
        if (name.empty()) reader.Fail(entry, "name", noName);
        entry = kind + " '" + name + "'";
        // FindSkin and FindAnimation return the first match, so a second entry of the same name
        // could not be reached by name.
        if (!seen.insert(name).second) reader.Fail(entry, "name", "appears twice");
        return entry;
    };

    const json& skins = list("skins");
    for (size_t i = 0; i < skins.size(); ++i) {
        const json& s = skins[i];
        SkeletonSkin skin;
        const std::string entry = named(skins, "skins", i, "skin", "a skin needs a name", skin.name);
        reader.OnlyFields(s, entry, {"name", "title", "body", "secondary", "outline", "pattern", "eyes", "mark"});
        // The title falls back to the name; the colours, pattern, eyes and mark have no fallback
        // and must be given.
        skin.title = reader.String(s, entry, "title", skin.name);
        skin.body = reader.ReadColor(s, entry, "body");
        skin.secondary = reader.ReadColor(s, entry, "secondary");
        skin.outline = reader.ReadColor(s, entry, "outline");
        skin.pattern = reader.ReadName<SkinPattern>(s, entry, "pattern", PATTERN_NAMES, "pattern");
        skin.eyes = reader.ReadName<EyeStyle>(s, entry, "eyes", EYE_STYLE_NAMES, "eye style");
        skin.mark = reader.ReadName<SkinMark>(s, entry, "mark", MARK_NAMES, "mark");
        data->_skins.push_back(std::move(skin));
    }

    // Names are unique within a list, so a skin and an animation may share one.
    seen.clear();
    const json& animations = list("animations");
    for (size_t i = 0; i < animations.size(); ++i) {
        const json& a = animations[i];
        PoseAnimation anim;
        const std::string entry =
            named(animations, "animations", i, "animation", "an animation needs a name", anim.name);
        reader.OnlyFields(a, entry, {"name", "duration", "loop", "mix", "pose"});
        if (!a.contains("duration")) reader.Fail(entry, "duration", "missing");
        anim.duration = reader.Number(a["duration"], entry, "duration");
        // Zero is allowed: TrackEntry and Update handle an animation without a length as a case of
        // its own.
        if (anim.duration < 0) reader.Fail(entry, "duration", "must not be negative");
        if (a.contains("loop")) {
            if (!a["loop"].is_boolean()) reader.Fail(entry, "loop", "expected true or false, got " + a["loop"].dump());
            anim.loop = a["loop"].get<bool>();
        }
        // An absent mix stays empty, and AnimationState then takes the skeleton's default; an
        // explicit 0 is kept and means no fade.
        if (a.contains("mix")) {
            anim.mix = reader.Number(a["mix"], entry, "mix");
            if (*anim.mix < 0) reader.Fail(entry, "mix", "must not be negative");
        }
        if (a.contains("pose")) {
            const json& pose = a["pose"];
            if (!pose.is_object()) reader.Fail(entry, "pose", "expected an object of channels");
            for (const auto& [key, value] : pose.items()) {
                // Keys with a leading underscore are notes here too; this loop does not go through
                // OnlyFields and has to skip them itself.
                if (!key.empty() && key.front() == '_') continue;
                const std::string field = "pose." + key;
                // These two are lists of names and need ReadSteps; other keys must be numeric
                // channels and go to ReadCurve.
                if (key == "mouth") {
                    anim.mouth = reader.ReadSteps<MouthShape>(value, entry, field, &SkeletonPose::MouthFromName, MouthList());
                } else if (key == "eyes") {
                    anim.eyes = reader.ReadSteps<EyeExpression>(value, entry, field, &SkeletonPose::EyesFromName, EyesList());
                } else if (auto channel = SkeletonPose::ChannelFromName(key)) {
                    anim.curves[static_cast<size_t>(*channel)] = reader.ReadCurve(value, entry, field);
                } else {
                    reader.Fail(entry, field, "unknown channel (expected one of " + ChannelList() + ")");
                }
            }
        }
        data->_animations.push_back(std::move(anim));
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& file) {
    std::filesystem::path path(file);
    if (path.is_relative()) path = Paths::Content(file);
    // Different spellings of a path share one entry: \"a/../b.json\" and \"b.json\" normalise to
    // the same key. The step works on the text alone, so symbolic links are not followed.
    const std::string key = path.lexically_normal().string();
    auto& cache = Cache();
    // A hit returns the same shared object without touching the disk, so an edited file is not
    // seen until ClearCache.
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::ifstream in(path);
    if (!in) throw ContentError::At(file, "", "", "cannot open the skeleton file (looked at " + path.string() + ")");
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = ParseJson(text.str());
    } catch (const JsonParseError& e) {
        // Rethrown as a ContentError, so syntax errors reach the caller as the same type as wrong
        // fields.
        throw ContentError::At(file, "", "", std::string("not valid JSON: ") + e.what());
    }
    auto data = Parse(doc, file);
    // Reached only when Parse did not throw, so a broken file leaves no entry and the next Load
    // reads it again.
    cache[key] = data;
    spdlog::debug("Skeleton '{}': {} skins, {} animations", file, data->skins().size(), data->animations().size());
    return data;
}

// Drops the map's own references; data still held elsewhere, by an AnimationState or a TrackEntry,
// lives on.
void SkeletonData::ClearCache() { Cache().clear(); }

size_t SkeletonData::CachedCount() { return Cache().size(); }

std::shared_ptr<const SkeletonData> SkeletonData::Empty() {
    // One shared object without skins or animations. AnimationState puts it in place of null data,
    // so lookups there miss instead of dereferencing null.
    static const auto empty = std::make_shared<const SkeletonData>();
    return empty;
}

const SkeletonSkin* SkeletonData::FindSkin(const std::string& name) const {
    auto it = std::find_if(_skins.begin(), _skins.end(), [&](const SkeletonSkin& s) { return s.name == name; });
    // The pointer leads into this object's vector, so it is valid only while the SkeletonData is
    // alive.
    return it == _skins.end() ? nullptr : &*it;
}

const PoseAnimation* SkeletonData::FindAnimation(const std::string& name) const {
    auto it = std::find_if(_animations.begin(), _animations.end(), [&](const PoseAnimation& a) { return a.name == name; });
    return it == _animations.end() ? nullptr : &*it;
}

std::vector<std::string> SkeletonData::SkinNames() const {
    std::vector<std::string> out;
    out.reserve(_skins.size());
    for (const auto& s : _skins) out.push_back(s.name);
    return out;
}

const SkeletonSkin& SkeletonData::DefaultSkin() const {
    // A skin named \"default\" wins wherever it stands in the file, then the first one listed. The
    // built-in skin is static because a reference to it is returned.
    if (const SkeletonSkin* s = FindSkin("default")) return *s;
    if (!_skins.empty()) return _skins.front();
    static const SkeletonSkin plain{"default", "Plain"};
    return plain;
}

}  // namespace Engine
