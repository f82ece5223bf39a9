/*
 * Maps a tween's progress, 0 to 1, to eased progress along a named curve, and converts curves to
 * and from their names. Evaluate pins both ends first, so the formulas below it only see values
 * strictly between 0 and 1. The Bounce and Elastic families share the helpers OutBounce and
 * Elastic, while the others are written out in place. Nothing is kept between calls.
 */
#include "engine/tween/easing.h"

#include <array>
#include <cmath>

namespace Engine::Easing {
namespace {

constexpr float HALF_PI = 1.57079632679489661923f;
constexpr float PI_F = 3.14159265358979323846f;
constexpr float TWO_PI = 6.28318530717958647692f;

// Four arcs of one parabola, each shifted so that it meets its neighbour at height 1. The second
// is centred on 1.5 / D with its low point at 0.75; at its edges, 0.5 / D away, it gains 0.25 and
// reaches 1.
float OutBounce(float t) {
    constexpr float N = 7.5625f, D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) { t -= 1.5f / D; return N * t * t + 0.75f; }
    if (t < 2.5f / D) { t -= 2.25f / D; return N * t * t + 0.9375f; }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// Penner's elastic: an amplitude below 1 cannot reach the end value, so it is raised to 1 as the
// classic formulation does; the phase shift s makes the curve pass through the end points.
struct ElasticShape {
    float amplitude, period, shift;
};
// The shift makes sin(shift * TWO_PI / period) equal 1 / amplitude, which the curves rely on to
// meet their end value. At amplitude 1 that is a quarter period, so both branches agree there:
// period 0.3 gives 0.075. A period of zero or less selects the default.
ElasticShape Elastic(const EaseParams& p, float defaultPeriod) {
    float period = p.period > 0 ? p.period : defaultPeriod;
    float amplitude = p.amplitude;
    float shift;
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        shift = period / TWO_PI * std::asin(1.0f / amplitude);
    }
    return {amplitude, period, shift};
}

// Indexed by the numeric value of Ease, so the order must match the enum; a name out of place
// would make Name and Parse disagree with Evaluate.
constexpr std::array<std::string_view, EASE_COUNT> NAMES = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// A NaN progress also yields 0, since the first test is written as a negated comparison. Results
// may leave 0 to 1 in between for the Back and Elastic curves, the only ones that read params.
float Evaluate(Ease ease, float t, const EaseParams& params) {
    // The end points are pinned so a finished tween lands exactly on its end value whatever the curve.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;

    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine: return std::sin(t * HALF_PI);
        case Ease::InOutSine: return -0.5f * (std::cos(PI_F * t) - 1.0f);

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        // The InOut curves double t, run the In shape at half height, then its mirror image. Here
        // t = 0.75 becomes 1.5, then 0.5, and gives 0.875.
        case Ease::InOutQuad:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1.0f; return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);

        case Ease::InQuart: return t * t * t * t;
        // An even power loses the sign of t - 1, so the result is negated, unlike in the cubic and
        // quintic forms: t = 0.5 gives -(0.0625 - 1) = 0.9375.
        case Ease::OutQuart: t -= 1.0f; return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1.0f; return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);

        // Near t = 0 this is about 2^-10, roughly 0.001, and not 0; the exact start comes from the
        // pinned end point.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));

        // The root needs t no larger than 1, which the pinning ensures. For t = 0.6 the result is
        // 1 - 0.8 = 0.2.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: t -= 1.0f; return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);

        case Ease::InBack: {
            float s = params.overshoot;
            // Negative while t is below s / (s + 1), which is the pull back before the move: with
            // s = 1, t = 0.25 gives -0.03125.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = params.overshoot;
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Halving the curve also halves its dip, so s is enlarged to make up for it. With an
            // overshoot of 1.70158, InBack and InOutBack both dip to about -0.1.
            float s = params.overshoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }

        case Ease::InElastic: {
            auto e = Elastic(params, 0.3f);
            t -= 1.0f;
            return -(e.amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - e.shift) * TWO_PI / e.period));
        }
        case Ease::OutElastic: {
            auto e = Elastic(params, 0.3f);
            // As t nears 0 the sine is -1 / amplitude, so the product is -1 and the curve starts
            // from 0 for any amplitude.
            return e.amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - e.shift) * TWO_PI / e.period) + 1.0f;
        }
        case Ease::InOutElastic: {
            auto e = Elastic(params, 0.45f);
            // Progress now runs from -1 to 1, and the swing is strongest at 0. There wave is -1 /
            // amplitude, so both halves meet at 0.5.
            t = t * 2.0f - 1.0f;
            float wave = std::sin((t - e.shift) * TWO_PI / e.period);
            if (t < 0.0f) return -0.5f * e.amplitude * std::pow(2.0f, 10.0f * t) * wave;
            return 0.5f * e.amplitude * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
        }

        // The In form is OutBounce turned round in both time and height.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached by a value that matches no case, which then moves linearly, in line with the
    // fallback in Name.
    return t;
}

std::string_view Name(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < EASE_COUNT ? NAMES[i] : std::string_view{"Linear"};
}

// The match is exact, including case, so "linear" gives an empty result.
std::optional<Ease> Parse(std::string_view name) {
    for (int i = 0; i < EASE_COUNT; ++i)
        if (NAMES[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace Engine::Easing
