/*
 * Advances UI tweens by whole frames and checks their end values under a stopped time scale, and
 * what becomes of them when their element is destroyed or they are killed. Durations are in
 * seconds, so the frame counts have to outlast them.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

class UITweensTest : public UITestSupport::UITest {};

TEST_F(UITweensTest, RealTimeTweensRunInAPausedLevelAndScaledOnesWait) {
    Canvas& canvas = MakeCanvas();
    RectTransform& body = MakeBox("Body", canvas.gameObject(), {0, 0}, {400, 300});
    auto* group = body.gameObject().AddComponent<CanvasGroup>();
    Image* image = body.gameObject().GetComponent<Image>();
    body.transform().SetLocalScale({0, 0, 1});
    group->alpha = 0;
    Time::SetTimeScale(0);
    UITweens::ScaleTo(body, {1, 1, 1}, 0.5f, TimeMode::Real).SetEase(Ease::OutBack);
    UITweens::FadeTo(*group, 1, 0.5f, TimeMode::Scaled);
    UITweens::ColorTo(*image, Color(1, 0, 0, 1), 0.5f, TimeMode::Real);
    UITweens::MoveAnchoredTo(body, {100, 50}, 0.5f, TimeMode::Real);
    // Enough frames to outlast the 0.5 s tweens. Exact equality then holds only if they land on
    // their targets, even OutBack, which overshoots on the way.
    Frames(40);
    EXPECT_EQ(body.transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(body.anchoredPosition, (Vec2{100, 50}));
    EXPECT_FLOAT_EQ(group->alpha, 0);  // waits for time to run again
    Time::SetTimeScale(1);
    Frames(40);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(UITweensTest, TweensDieQuietlyWithTheirElementAndCanBeKilledByIt) {
    Canvas& canvas = MakeCanvas();
    RectTransform& a = MakeBox("A", canvas.gameObject(), {0, 0}, {100, 100});
    RectTransform& b = MakeBox("B", canvas.gameObject(), {0, 0}, {100, 100});
    bool completed = false;
    // Cut off after 5 frames, short of its 0.5 s; the 60 frames after that would give a surviving
    // tween time to call back.
    UITweens::PunchScale(a, {0.2f, 0.2f, 0}, 0.5f).OnComplete([&] { completed = true; });
    UITweens::FillTo(*b.gameObject().GetComponent<Image>(), 0, 1.0f);
    Frames(5);
    Destroy(&a.gameObject());
    Frames(60);
    EXPECT_FALSE(completed);
    // Geometry tweens are keyed by the element's Transform: killing it stops them.
    UITweens::RotateTo(b, 180, 1.0f);
    Frames(5);
    // The count of 1 is the rotation; the punch belonged to the other box.
    EXPECT_EQ(Tweens::Kill(&b.transform()), 1);
    // The fill, started earlier, has had 70 frames to reach 0.
    EXPECT_FLOAT_EQ(b.gameObject().GetComponent<Image>()->fillAmount, 0);
}

}  // namespace
