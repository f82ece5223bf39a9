#pragma once
// SkeletonData: one ball figure as designers describe it in content/skeleton/*.json — its skins (colours,
// pattern, eye style and the shape mark that tells the two balls apart) and its animations (a duration and
// the procedural pose each one drives over its normalised time). Files are read once and shared.
//
// Animation entries carry an optional "pose" object. Each key names a channel of SkeletonPose; its value is
//   a number                                  held for the whole animation,
//   [[t, v], [t, v], ...]                     keys over normalised time t in 0..1, eased in and out,
//   {"keys": [...], "ease": "linear"|"smooth"|"step"},
//   {"wave": [base, amplitude, cycles, phase]} base + amplitude * sin(2π (cycles t + phase)).
// "mouth" and "eyes" take a name, or [[t, "name"], ...] steps.
#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/skeleton_pose.h"

namespace Engine {

enum class SkinPattern { Plain, Stripes, Dots, Star, Ring, Split, Checker };
enum class EyeStyle { Round, Happy, Big, Sleepy, Wink, Star, Angry, Dot };
// The shape printed on the ball: the red ball's skins carry a round mark, the blue ball's a square one, so
// the two stay apart for players who cannot tell the colours apart.
enum class SkinMark { None, Round, Square };

struct SkeletonSkin {
    std::string name;
    std::string title;
    Color body = Color::FromRGBA(0xBFC6CFFF);
    Color secondary = Color::FromRGBA(0xE6EAEEFF);
    Color outline = Color::FromRGBA(0x5A636EFF);
    SkinPattern pattern = SkinPattern::Plain;
    EyeStyle eyes = EyeStyle::Round;
    SkinMark mark = SkinMark::None;

    static const char* PatternName(SkinPattern p);
    static std::optional<SkinPattern> PatternFromName(const std::string& name);
    static const char* EyeStyleName(EyeStyle e);
    static std::optional<EyeStyle> EyeStyleFromName(const std::string& name);
    static const char* MarkName(SkinMark m);
    static std::optional<SkinMark> MarkFromName(const std::string& name);
};

enum class CurveEase { Smooth, Linear, Step };

struct PoseKey {
    float time = 0;  // normalised 0..1
    float value = 0;
};

// One numeric channel of an animation over normalised time.
class PoseCurve {
public:
    static PoseCurve Constant(float value);
    static PoseCurve FromKeys(std::vector<PoseKey> keys, CurveEase ease = CurveEase::Smooth);
    static PoseCurve Wave(float base, float amplitude, float cycles, float phase = 0);

    float Evaluate(float t) const;

private:
    enum class Kind { Keys, Wave };
    Kind _kind = Kind::Keys;
    std::vector<PoseKey> _keys;
    CurveEase _ease = CurveEase::Smooth;
    float _base = 0, _amplitude = 0, _cycles = 1, _phase = 0;
};

// Discrete values switched at normalised times (the first entry holds from t = 0).
template <class T>
struct PoseSteps {
    std::vector<std::pair<float, T>> steps;
    bool empty() const { return steps.empty(); }
    T At(float t) const {
        T v = steps.front().second;
        for (const auto& [time, value] : steps) {
            if (t + 1e-6f >= time) v = value;
        }
        return v;
    }
};

struct PoseAnimation {
    std::string name;
    float duration = 0;
    bool loop = false;       // how the designer meant it to play; callers choose when they set it
    std::optional<float> mix;  // fade-in seconds when it takes over a track; the data's default otherwise
    std::array<std::optional<PoseCurve>, POSE_CHANNEL_COUNT> curves;
    PoseSteps<MouthShape> mouth;
    PoseSteps<EyeExpression> eyes;

    bool Drives(PoseChannel c) const { return curves[static_cast<size_t>(c)].has_value(); }
    // Blends this animation at normalised time t into pose: additive channels gain value * additiveWeight,
    // the others move towards the value by overrideWeight; mouth and eyes switch once the weight passes 1/2.
    void Apply(float t, float additiveWeight, float overrideWeight, SkeletonPose& pose) const;
};

class SkeletonData {
public:
    static constexpr float DEFAULT_MIX = 0.15f;

    // Reads a skeleton file (relative paths are under the content root), or returns the copy read before.
    // Throws Engine::ContentError naming the file, the skin or animation, and the field.
    static std::shared_ptr<const SkeletonData> Load(const std::string& file);
    // Builds from an already parsed document; `file` names it in errors. Not cached.
    static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& document, const std::string& file);
    // Forgets every cached file (tests; a designer's reload).
    static void ClearCache();
    static size_t CachedCount();
    // Data with no skins and no animations (a figure whose file could not be read).
    static std::shared_ptr<const SkeletonData> Empty();

    const std::string& file() const { return _file; }
    const std::string& name() const { return _name; }
    float defaultMix() const { return _defaultMix; }

    const SkeletonSkin* FindSkin(const std::string& name) const;
    const PoseAnimation* FindAnimation(const std::string& name) const;
    const std::vector<SkeletonSkin>& skins() const { return _skins; }
    const std::vector<PoseAnimation>& animations() const { return _animations; }
    // Skin names in the file's order (the skin catalogue relies on it).
    std::vector<std::string> SkinNames() const;
    // The skin named "default", else the first, else a plain grey look.
    const SkeletonSkin& DefaultSkin() const;

private:
    std::string _file;
    std::string _name;
    float _defaultMix = DEFAULT_MIX;
    std::vector<SkeletonSkin> _skins;
    std::vector<PoseAnimation> _animations;
};

}  // namespace Engine
