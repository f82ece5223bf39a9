#pragma once
// Easing curves for tweens: the standard Penner set, mapping normalised time 0..1 to animation progress
// (0 at the start, 1 at the end; Back and Elastic overshoot in between).
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Shape parameters of the curves that have them. `overshoot` is used by the Back eases; `amplitude` and
// `period` by the Elastic ones (period 0 means the classic period: 0.3, or 0.45 for InOutElastic).
struct EaseParams {
    static constexpr float BACK_OVERSHOOT = 1.70158f;
    float overshoot = BACK_OVERSHOOT;
    float amplitude = 1.0f;
    float period = 0.0f;
};

namespace Easing {

constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// Progress of `ease` at time t (clamped to 0..1). Exactly 0 at t = 0 and exactly 1 at t = 1 for every ease.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

// The ease's name as content files write it ("OutQuad"), and back; Parse gives nothing for unknown names.
std::string_view Name(Ease ease);
std::optional<Ease> Parse(std::string_view name);

}  // namespace Easing
}  // namespace Engine
