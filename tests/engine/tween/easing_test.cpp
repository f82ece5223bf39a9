/*
 * The easing curves are compared with values worked out apart from the code, and then checked for
 * what they all share: exact end points, no jump near them, and names that parse back. The shared
 * checks loop over EASE_COUNT, so they follow the enum as it grows, while the table of reference
 * values has to be extended by hand. The remaining case changes the parameters of the Back and
 * Elastic curves.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

// One point of one curve: at progress t, from 0 to 1, the ease must give the expected value.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// GoogleTest wants unique names made of letters, digits and underscores, so t appears as a whole
// percentage: InBack at 0.5 becomes "InBack_at_50". Two points of one ease must therefore differ
// by at least a full percent. Rounding keeps a product just below a whole number from dropping to
// the number before it.
std::string CaseName(const testing::TestParamInfo<EaseCase>& info) {
    std::string name(Easing::Name(info.param.ease));
    name += "_at_" + std::to_string(static_cast<int>(std::lround(info.param.t * 100)));
    return name;
}

// Expected values worked out from the classic Penner formulas, e.g.
// OutBack(0.5) = 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2 = 1.0876975,
// OutElastic(0.1) = 2^-1 * sin((1 - 0.75) * 2pi/3) + 1 = 0.5 * sin(pi/6) + 1 = 1.25,
// OutBounce(0.5) = 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625.
class EasingReference : public testing::TestWithParam<EaseCase> {};

TEST_P(EasingReference, MatchesFormula) {
    const auto& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f);
}

// Most InOut curves get a point in each half, because each half has its own formula: InOutQuad
// gives 2 * 0.25^2 = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75. The three OutBounce points lie
// on three different arcs, which meet at 1/2.75 and 2/2.75, about 0.364 and 0.727.
INSTANTIATE_TEST_SUITE_P(
    Penner, EasingReference,
    testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f},
        EaseCase{Ease::InSine, 0.5f, 0.29289322f}, EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
        EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.25f, 0.4375f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InOutQuart, 0.25f, 0.03125f}, EaseCase{Ease::InOutQuart, 0.75f, 0.96875f},
        EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
        EaseCase{Ease::InOutQuint, 0.25f, 0.015625f}, EaseCase{Ease::InOutQuint, 0.75f, 0.984375f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.25f, 0.015625f}, EaseCase{Ease::InOutExpo, 0.75f, 0.984375f},
        EaseCase{Ease::InCirc, 0.5f, 0.1339746f}, EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},
        EaseCase{Ease::InOutCirc, 0.25f, 0.0669873f}, EaseCase{Ease::InOutCirc, 0.75f, 0.9330127f},
        EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
        EaseCase{Ease::InOutBack, 0.25f, -0.09968184f}, EaseCase{Ease::InOutBack, 0.75f, 1.09968184f},
        EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
        EaseCase{Ease::OutElastic, 0.1f, 1.25f},
        EaseCase{Ease::InOutElastic, 0.25f, 0.01196944f}, EaseCase{Ease::InOutElastic, 0.75f, 0.98803056f},
        EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 0.8f, 0.94f},
        EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}, EaseCase{Ease::InOutBounce, 0.75f, 0.8828125f}),
    CaseName);

TEST(Easing, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (int i = 0; i < Easing::EASE_COUNT; ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Easing::Name(ease)));
        // The comparison is exact on purpose: an animation has to land on its target, not a
        // rounding error beside it.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        // Outside 0..1 the curve holds its end points.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
        // Pinning the end points must not hide a curve that misses them (Circ is steepest there).
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-5f), 0.0f, 0.01f);
        // InCirc is still about sqrt(2e-5) = 0.0045 short of 1 at this point, so the tolerance of
        // 0.01 has room for the steepest curve and still catches a real jump.
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-5f), 1.0f, 0.01f);
    }
}

TEST(Easing, BackOvershootAndElasticShapeAreAdjustable) {
    EaseParams noOvershoot;
    // InBack is t^2 * ((s + 1) * t - s) with overshoot s; at s = 0 only t^3 is left, 0.125 at one
    // half.
    noOvershoot.overshoot = 0;
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, noOvershoot), 0.125f, 1e-6f);  // plain cubic
    EaseParams big;
    big.overshoot = 3;
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, big), 1.25f, 1e-6f);  // 1 + 4(-1/8) + 3(1/4)

    // Amplitude 2, period 0.5: shift = 0.5/(2pi) * asin(1/2) = 1/24,
    // value = 2 * 2^-2.5 * sin((0.25 - 1/24) * 4pi) + 1 = 2^-1.5 * 0.5 + 1.
    EaseParams elastic;
    elastic.amplitude = 2;
    elastic.period = 0.5f;
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.25f, elastic), 1.1767767f, 1e-5f);
    // An amplitude below 1 cannot reach the end and behaves as 1.
    EaseParams weak;
    weak.amplitude = 0.5f;
    // This is the same 1.25 that the default parameters give in the table above.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.1f, weak), 1.25f, 1e-5f);
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < Easing::EASE_COUNT; ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Easing::Parse(Easing::Name(ease)), ease);
    }
    EXPECT_EQ(Easing::Name(Ease::OutQuad), "OutQuad");
    // Names are matched with their case, and an unknown one gives an empty result instead of some
    // default ease.
    EXPECT_FALSE(Easing::Parse("outquad").has_value());
    EXPECT_FALSE(Easing::Parse("").has_value());
}

}  // namespace
}  // namespace Engine
