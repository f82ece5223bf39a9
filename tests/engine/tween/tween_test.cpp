/*
 * Runs tweens against plain value holders and checks the values, callbacks and handles that
 * result. A tween joins the static Tweens registry when it is made, but nothing moves until an
 * update runs, so the tests set up tweens, advance time by hand and then look at the boxes. The
 * getters and setters capture the address of their Box, so a box has to outlive the updates of its
 * tween. Steps are mostly quarters and halves of a second, which floats hold exactly, so a tween
 * ends on precisely the expected frame.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>

#include "tween_fixture.h"

namespace Engine {
namespace {

using TweenTesting::Box;
using Strings = std::vector<std::string>;

class TweenTest : public TweenTesting::TweenFixture {};

TEST_F(TweenTest, DrivesEveryValueTypeThroughGetterAndSetter) {
    Box<float> f;
    Box<int> i;
    Box<Vec2> v2;
    Box<Vec3> v3;
    Box<Color> c;
    // The start value is read when the tween starts, so the box has to hold opaque black before
    // the first step. Halfway to clear, only alpha has moved, from 1 to 0.5.
    c.value = Color::Black();
    Tween::To(f.Get(), f.Set(), 10, 1).SetEase(Ease::Linear);
    Tween::To(i.Get(), i.Set(), 7, 1).SetEase(Ease::Linear);
    Tween::To(v2.Get(), v2.Set(), Vec2{2, -4}, 1).SetEase(Ease::Linear);
    Tween::To(v3.Get(), v3.Set(), Vec3{2, 4, 6}, 1).SetEase(Ease::Linear);
    Tween::To(c.Get(), c.Set(), Color::Clear(), 1).SetEase(Ease::Linear);

    Step(0.5f);
    EXPECT_FLOAT_EQ(f.value, 5);
    EXPECT_EQ(i.value, 4);  // 3.5 rounds to the nearest integer
    EXPECT_EQ(v2.value, (Vec2{1, -2}));
    EXPECT_EQ(v3.value, (Vec3{1, 2, 3}));
    EXPECT_EQ(c.value, (Color{0, 0, 0, 0.5f}));

    // The second half second brings the total to exactly 1, so the tweens land on their end values
    // and leave the registry within the same update.
    Step(0.5f);
    EXPECT_FLOAT_EQ(f.value, 10);
    EXPECT_EQ(i.value, 7);
    EXPECT_EQ(v3.value, (Vec3{2, 4, 6}));
    EXPECT_EQ(c.value, Color::Clear());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Box<float> x;
    Tween::To(x.Get(), x.Set(), 1, 1);
    Step(0.25f);
    // OutQuad is 1 - (1 - t)^2, so a quarter of the time gives 1 - 0.75^2 = 0.4375, well ahead of
    // the linear 0.25.
    EXPECT_NEAR(x.value, 0.4375f, 1e-6f);
}

TEST_F(TweenTest, StartsOnTheFirstUpdateAndAZeroDurationTweenCompletesOnIt) {
    Box<float> x;
    x.value = 3;
    int completed = 0;
    auto handle = Tween::To(x.Get(), x.Set(), 9, 0).OnComplete([&] { ++completed; });
    EXPECT_TRUE(handle.IsActive());
    EXPECT_EQ(Tweens::Count(), 1);
    EXPECT_EQ(x.writes, 0);  // nothing happens before the frame loop runs it

    // A step of no time is enough: the update itself starts the tween, writes the end value,
    // raises the completion and removes the tween.
    Step(0.0f);
    EXPECT_FLOAT_EQ(x.value, 9);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, DelayHoldsTheValueAndCapturesTheStartWhenItEnds) {
    Box<float> x;
    bool started = false;
    auto handle = Linear(x, 10, 1).SetDelay(0.5f).OnStart([&] { started = true; });
    Step(0.25f);
    EXPECT_FALSE(started);
    EXPECT_EQ(x.writes, 0);
    x.value = 2;  // moved by something else during the delay: the tween starts from here
    // Uses up the rest of the 0.5 s delay exactly, so the tween starts with no time of its own
    // elapsed and still shows 2.
    Step(0.25f);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(x.value, 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.value, 2 + (10 - 2) * 0.25f);
    // Elapsed leaves the delay out: 0.75 s have passed since the tween was made, of which 0.25 s
    // are its own.
    EXPECT_FLOAT_EQ(handle.Elapsed(), 0.25f);
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(x.value, 10);
    EXPECT_FALSE(handle.IsActive());
}

struct LoopCase {
    LoopType type;
    // A count of -1 loops without end, so such a case stays active however late it is sampled.
    int loops;
    float at;  // seconds into a linear 0 -> 10 tween of 1 s per cycle
    float expected;
    bool active;
};

class TweenLoops : public TweenTesting::TweenFixture, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAfterCycles) {
    const auto& c = GetParam();
    Box<float> x;
    auto handle = Linear(x, 10, 1).SetLoops(c.loops, c.type);
    // The cast drops any fraction, so `at` has to be a multiple of 0.25 to be reached exactly:
    // 2.75 gives 11 frames, whereas 0.3 would stop after one.
    int frames = static_cast<int>(c.at / 0.25f);
    Step(0.25f, frames);
    EXPECT_NEAR(x.value, c.expected, 1e-4f);
    EXPECT_EQ(handle.IsActive(), c.active);
}

// Restart begins each cycle at 0, so 2.25 s is a quarter into the third cycle: 2.5. Yoyo runs odd
// cycles backwards, so 1.25 s gives 10 - 2.5 = 7.5, and two loops end back at 0 where three end at
// 10. Incremental adds 10 per finished cycle, so 2.75 s gives 20 + 7.5 = 27.5. Finite cases
// sampled after their last cycle hold the end value and are inactive.
INSTANTIATE_TEST_SUITE_P(
    Cycles, TweenLoops,
    testing::Values(LoopCase{LoopType::Restart, 3, 1.5f, 5, true}, LoopCase{LoopType::Restart, 3, 2.25f, 2.5f, true},
                    LoopCase{LoopType::Restart, 3, 3.5f, 10, false},
                    LoopCase{LoopType::Yoyo, 3, 1.25f, 7.5f, true}, LoopCase{LoopType::Yoyo, 3, 2.5f, 5, true},
                    LoopCase{LoopType::Yoyo, 3, 3.5f, 10, false}, LoopCase{LoopType::Yoyo, 2, 2.5f, 0, false},
                    LoopCase{LoopType::Incremental, 3, 1.5f, 15, true},
                    LoopCase{LoopType::Incremental, 3, 2.75f, 27.5f, true},
                    LoopCase{LoopType::Incremental, 3, 3.5f, 30, false},
                    LoopCase{LoopType::Restart, -1, 10.25f, 2.5f, true},
                    LoopCase{LoopType::Yoyo, -1, 11.25f, 7.5f, true},
                    LoopCase{LoopType::Incremental, -1, 20.5f, 205, true}));

TEST_F(TweenTest, CallbacksRunStartUpdateCompleteKillInOrder) {
    Box<float> x;
    Linear(x, 1, 0.5f)
        .SetDelay(0.25f)
        .SetLoops(2)
        .OnStart(Log("start"))
        .OnUpdate(Log("update"))
        .OnComplete(Log("complete"))
        .OnKill(Log("kill"));
    // The tween needs 1.25 s, a 0.25 s delay plus two cycles of 0.5 s. The sixth frame goes beyond
    // that and would show a callback that fires after the kill.
    Step(0.25f, 6);
    // Started when the delay ran out at 0.25 s; updates at 0.25, 0.5, 0.75, 1.0 and 1.25 s; one completion
    // after the second cycle.
    EXPECT_EQ(log, (Strings{"start", "update", "update", "update", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, RealTimeTweenRunsWhileScaledTimeStands) {
    Box<float> popup, game;
    // SetUpdate(true) makes the tween advance by the second argument of Update, the real time,
    // instead of the first, the scaled time.
    Linear(popup, 10, 1).SetUpdate(true);
    Linear(game, 10, 1);
    Tweens::Update(0.0f, 0.5f);  // time scale 0: the game is paused
    EXPECT_FLOAT_EQ(popup.value, 5);
    EXPECT_FLOAT_EQ(game.value, 0);
    // The reverse split shows that the two clocks do not mix: only the scaled tween moves, by a
    // quarter of its way.
    Tweens::Update(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(popup.value, 5);
    EXPECT_FLOAT_EQ(game.value, 2.5f);
}

TEST_F(TweenTest, PauseAllFreezesEveryTweenAndPlayAllResumesWhereTheyStood) {
    Box<float> a, b, popup;
    auto ha = Linear(a, 10, 1);
    Linear(b, 10, 1).SetUpdate(true);
    Step(0.25f);
    // Pausing marks the tweens that exist now and returns how many it paused. It is no state of
    // the registry, so a tween made later runs normally. A paused tween stays active but is not
    // playing.
    EXPECT_EQ(Tweens::PauseAll(), 2);
    EXPECT_FALSE(ha.IsPlaying());
    EXPECT_TRUE(ha.IsActive());
    // A popup opened during the pause still animates.
    Linear(popup, 10, 1).SetUpdate(true);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 2.5f);
    EXPECT_FLOAT_EQ(b.value, 2.5f);
    EXPECT_FLOAT_EQ(popup.value, 5);

    // Two tweens resume, not three, because the popup was playing already and is not counted.
    EXPECT_EQ(Tweens::PlayAll(), 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a.value, 5);
    EXPECT_FLOAT_EQ(b.value, 5);
    EXPECT_TRUE(ha.IsPlaying());
}

TEST_F(TweenTest, PauseAndPlayOneTween) {
    Box<float> x;
    auto h = Linear(x, 10, 1);
    Step(0.25f);
    h.Pause();
    // These two frames must not be made up for later: after Play one more frame brings the value
    // from 2.5 to 5, not to 10.
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(x.value, 2.5f);
    h.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.value, 5);
}

class TweenKillByTarget : public TweenTesting::TweenFixture, public testing::WithParamInterface<bool> {};

// The parameter says whether the kill first takes the tweens to their end or leaves the values
// where they stand.
TEST_P(TweenKillByTarget, KillsOnlyThatTargetsTweens) {
    bool complete = GetParam();
    // Only the addresses of these two ints matter: they are the keys by which tweens are grouped,
    // and the numbers in them are not read.
    int ballKey = 0, gateKey = 0;
    Box<float> a, b, gate;
    Linear(a, 10, 1).SetTarget(&ballKey).OnComplete(Log("a complete")).OnKill(Log("a kill"));
    Linear(b, 20, 1).SetTarget(&ballKey).SetLoops(-1);
    auto gateTween = Linear(gate, 10, 1).SetTarget(&gateKey).OnKill(Log("gate kill"));
    Step(0.25f);

    EXPECT_EQ(Tweens::Kill(&ballKey, complete), 2);
    if (complete) {
        // The end value is written and the completion raised before the kill callback, so both
        // entries are logged, in that order.
        EXPECT_FLOAT_EQ(a.value, 10);
        EXPECT_FLOAT_EQ(b.value, 20);  // endless: the end of the cycle it was in
        EXPECT_EQ(log, (Strings{"a complete", "a kill"}));
    } else {
        // After a quarter of a second a is at 10 * 0.25 and b at 20 * 0.25. A plain kill leaves
        // them there and still raises OnKill, though not OnComplete.
        EXPECT_FLOAT_EQ(a.value, 2.5f);
        EXPECT_FLOAT_EQ(b.value, 5);
        EXPECT_EQ(log, (Strings{"a kill"}));
    }
    EXPECT_EQ(Tweens::Count(), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a.value, complete ? 10 : 2.5f);
    EXPECT_FLOAT_EQ(gate.value, 5);
    EXPECT_TRUE(gateTween.IsActive());
    // The first call removed both tweens of this key, so a repeated kill finds nothing and returns
    // 0.
    EXPECT_EQ(Tweens::Kill(&ballKey, complete), 0);
}

INSTANTIATE_TEST_SUITE_P(CompleteOrNot, TweenKillByTarget, testing::Bool());

// The shared_ptr given to SetTarget is watched, not kept alive, so resetting the test's own
// pointer ends the tween. This differs from a kill: neither OnKill nor OnComplete runs, because
// callbacks may refer to the owner that has just gone.
TEST_F(TweenTest, ExpiredLifetimeKillsWithoutAnyCallback) {
    struct Spike {};
    auto spike = std::make_shared<Spike>();
    auto other = std::make_shared<Spike>();
    Box<float> before, during;

    auto fresh = Linear(before, 10, 1).SetTarget(spike.get(), spike).OnStart(Log("start")).OnKill(Log("kill"));
    auto running = Linear(during, 10, 1)
                       .SetTarget(other.get(), other)
                       .OnUpdate(Log("update"))
                       .OnComplete(Log("complete"))
                       .OnKill(Log("kill"));
    // The tween has not started yet, so it must neither read nor write its box nor raise OnStart.
    // The single "update" entry below comes from the other tween.
    spike.reset();  // destroyed before the tween ever ran
    Step(0.25f);
    EXPECT_EQ(before.writes, 0);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(log, (Strings{"update"}));

    other.reset();  // destroyed while its tween runs
    Step(0.25f);
    // Asking for completion through the handle does not bring the tween back: the value stays at
    // 2.5 instead of jumping to 10, and the long step that follows changes nothing either.
    running.Kill(true);
    Step(1.0f);
    EXPECT_EQ(log, (Strings{"update"}));
    EXPECT_FLOAT_EQ(during.value, 2.5f);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, CompletingByTargetAfterTheLifetimeExpiredRunsNothing) {
    auto owner = std::make_shared<int>(1);
    Box<float> x;
    Linear(x, 10, 1).SetTarget(owner.get(), owner).OnComplete(Log("complete")).OnKill(Log("kill"));
    Step(0.25f);
    // The key has to be taken before the reset, after which get() would return null. It serves as
    // an address to compare and is not followed.
    const void* key = owner.get();
    owner.reset();
    // No update runs between the reset and this call, so the kill has to notice the expired
    // lifetime itself rather than rely on the frame loop to have removed the tween.
    Tweens::Kill(key, true);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(x.value, 2.5f);
}

// To and From swap the roles of the given and the current value, and SetRelative turns the given
// one into an offset. The boxes therefore run from 0 to 10 after a delay, from 2 to 2 + 3 = 5, and
// from 2 + 3 = 5 down to 2.
TEST_F(TweenTest, FromStartsAtTheGivenValueAndRelativeOffsetsFromTheCurrentOne) {
    Box<float> from, to, relFrom;
    from.value = 10;
    to.value = 2;
    relFrom.value = 2;
    Tween::From(from.Get(), from.Set(), 0, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Linear(to, 3, 1).SetRelative();
    Tween::From(relFrom.Get(), relFrom.Set(), 3, 1).SetEase(Ease::Linear).SetRelative();

    Step(0.25f);
    EXPECT_FLOAT_EQ(from.value, 0);  // shows its start value during the delay
    EXPECT_FLOAT_EQ(to.value, 2.75f);
    EXPECT_FLOAT_EQ(relFrom.value, 4.25f);  // from 2 + 3 back to 2
    // One second has passed in total. The delayed tween has used 0.5 s of it and is halfway, while
    // the other two have just finished.
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(from.value, 5);
    EXPECT_FLOAT_EQ(to.value, 5);
    EXPECT_FLOAT_EQ(relFrom.value, 2);
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(from.value, 10);
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
    Box<float> x, endless;
    auto h = Linear(x, 10, 1).SetLoops(3, LoopType::Incremental).OnComplete(Log("complete")).OnKill(Log("kill"));
    auto spin = Linear(endless, 10, 1).SetLoops(-1, LoopType::Incremental);
    // Five frames make 1.25 s, so both tweens stand at 12.5, a quarter into their second cycle.
    // Completing takes the finite one through all three cycles to 30, whereas the endless one has
    // no last cycle and stops at the end of the current one.
    Step(0.25f, 5);
    h.Complete();
    spin.Complete();
    EXPECT_FLOAT_EQ(x.value, 30);
    EXPECT_FLOAT_EQ(endless.value, 20);  // the end of its second cycle
    EXPECT_EQ(log, (Strings{"complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(spin.IsActive());

    // Completing a tween that never ran still lands on its end value.
    Box<float> y;
    Linear(y, 4, 1).Complete();
    EXPECT_FLOAT_EQ(y.value, 4);
}

TEST_F(TweenTest, HandlesOfDeadTweensAreHarmless) {
    TweenHandle none;
    // A default handle refers to no tween, yet each setter still returns a handle, so a chain can
    // run to its end. FAIL() would report the callback if it ever ran.
    none.SetEase(Ease::InBack).SetDelay(1).OnComplete([] { FAIL(); }).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());

    Box<float> x;
    auto h = Linear(x, 10, 0.25f);
    Step(0.25f);
    // An assertion that stops the test, since the calls below only mean something once the tween
    // has finished.
    ASSERT_FALSE(h.IsActive());
    h.SetLoops(3).OnComplete([] { FAIL(); }).Complete();
    h.Play();
    h.Kill(true);
    // A dead handle reports 0 for both times, although the tween was made with a duration of 0.25
    // s.
    EXPECT_EQ(h.Elapsed(), 0.0f);
    EXPECT_EQ(h.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(x.value, 10);
}

TEST_F(TweenTest, TweensMadeInsideACallbackStartNextFrame) {
    Box<float> first, second;
    TweenHandle follow;
    Linear(first, 1, 0.25f).OnComplete([&] { follow = Linear(second, 10, 1); });
    // The follower is created while this update is still running. It is registered and active at
    // once, but gets none of this frame's time, so its box is untouched.
    Step(0.25f);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_EQ(second.writes, 0);
    EXPECT_EQ(Tweens::Count(), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(second.value, 2.5f);
}

TEST_F(TweenTest, KillingInsideCallbacksIsSafe) {
    Box<float> a, b, c;
    // The handles are declared before the tweens because the callbacks capture them by reference
    // and read them only when they run, by which time all three are assigned.
    TweenHandle ha, hb, hc;
    int aUpdates = 0;
    ha = Linear(a, 10, 1).OnUpdate([&] {
        ++aUpdates;
        hb.Kill();
        ha.Kill();  // itself, mid-update
    });
    hb = Linear(b, 10, 1).OnKill(Log("b kill"));
    // Completes and kills the very tween whose update is running, so c jumps to 10 and must log
    // its completion exactly once. By then a and b are already dead and add no entries.
    hc = Linear(c, 10, 1).OnUpdate([] { Tweens::KillAll(true); }).OnComplete(Log("c complete"));
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_EQ(b.writes, 0);  // killed by a before its turn
    EXPECT_FLOAT_EQ(c.value, 10);
    EXPECT_EQ(log, (Strings{"b kill", "c complete"}));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, KillById) {
    Box<float> a, b;
    Linear(a, 10, 1).SetId("intro");
    Linear(b, 10, 1).SetId("outro");
    Step(0.25f);
    // Ends only the tween with this id and returns 1; the other one plays on and reaches 5 after
    // the next frame.
    EXPECT_EQ(Tweens::KillById("intro", true), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a.value, 10);
    EXPECT_FLOAT_EQ(b.value, 5);
}

struct RotateCase {
    float start, end;
    RotateMode mode;
    // Expected angles are raw values as written by the tween, not wrapped into 0 to 360, so 360
    // and 0 count as different results.
    float halfway, final;
};

class TweenRotation : public TweenTesting::TweenFixture, public testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotation, TurnsTheRightWay) {
    const auto& c = GetParam();
    Box<float> angle;
    angle.value = c.start;
    Tween::Rotate(angle.Get(), angle.Set(), c.end, 1, c.mode).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(angle.value, c.halfway, 1e-3f);
    Step(0.5f);
    EXPECT_NEAR(angle.value, c.final, 1e-3f);
}

// Fast shifts the start by whole turns to within half a turn of the end: 350 to 10 runs from -10
// and passes 0, 10 to 350 runs from 370 and passes 360, and 0 to 720 starts at 720 and does not
// turn at all. FastBeyond360 takes the numbers as they are, so 350 to 10 goes the long way through
// 180.
INSTANTIATE_TEST_SUITE_P(Modes, TweenRotation,
                         testing::Values(RotateCase{350, 10, RotateMode::Fast, 0, 10},
                                         RotateCase{10, 350, RotateMode::Fast, 360, 350},
                                         RotateCase{0, 270, RotateMode::Fast, 315, 270},
                                         RotateCase{0, 720, RotateMode::Fast, 720, 720},
                                         RotateCase{-170, 170, RotateMode::Fast, 180, 170},
                                         RotateCase{350, 10, RotateMode::FastBeyond360, 180, 10},
                                         RotateCase{0, 720, RotateMode::FastBeyond360, 360, 720}));

TEST_F(TweenTest, EulerRotationWrapsEachAxisAndRelativeSpinKeepsTurning) {
    Box<Vec3> euler;
    euler.value = {0, 350, 90};
    Tween::Rotate(euler.Get(), euler.Set(), Vec3{0, 10, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(euler.value.y, 0, 1e-3f);  // 350 is -10 on the way to 10
    EXPECT_NEAR(euler.value.z, 45, 1e-3f);

    // The rolling ball's icon: +360 every 0.5 s, each cycle continuing from the last.
    Box<float> icon;
    icon.value = 30;
    Tween::Rotate(icon.Get(), icon.Set(), 360, 0.5f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental)
        .SetEase(Ease::Linear);
    // Three frames are 0.75 s, or one and a half cycles of 0.5 s, which makes 1.5 * 360 = 540
    // degrees on top of the start at 30.
    Step(0.25f, 3);
    EXPECT_NEAR(icon.value, 30 + 540, 1e-3f);
}

struct PunchCase {
    float elasticity;
    // With elasticity 1 the value also swings to the far side of its start; with 0 it stays on the
    // side of the punch.
    bool swingsPastStart;
};

class TweenPunch : public TweenTesting::TweenFixture, public testing::WithParamInterface<PunchCase> {};

TEST_P(TweenPunch, OscillatesAndComesBackToTheStart) {
    const auto& c = GetParam();
    Box<Vec3> scale;
    scale.value = {1, 1, 1};
    Tween::Punch(scale.Get(), scale.Set(), Vec3{0.5f, 0.5f, 0}, 1, 6, c.elasticity).SetEase(Ease::Linear);
    float highest = 1, lowest = 1;
    // Stops at 0.99 s, just short of the end. The larger step after the loop then passes 1 s
    // whatever rounding the many small steps have gathered.
    for (int i = 0; i < 99; ++i) {
        Step(0.01f);
        highest = std::max(highest, scale.value.x);
        lowest = std::min(lowest, scale.value.x);
        EXPECT_FLOAT_EQ(scale.value.x, scale.value.y);  // along the punch vector only
        EXPECT_EQ(scale.value.z, 1);
    }
    // The first swing peaks around u = 1/12 at about 1 + 0.5 * 11/12 = 1.46. With elasticity 1 the
    // second reaches about 1 - 0.5 * 0.75 = 0.63, hence the limits of 1.4 and 0.7.
    EXPECT_GT(highest, 1.4f);   // first swing nearly the whole punch
    EXPECT_LE(highest, 1.5f);   // never beyond it
    if (c.swingsPastStart) EXPECT_LT(lowest, 0.7f);
    else EXPECT_GE(lowest, 1.0f);
    Step(0.05f);
    // Compared exactly, not nearly: the end has to restore the start value without leaving a trace
    // of the swing.
    EXPECT_EQ(scale.value, (Vec3{1, 1, 1}));
    EXPECT_EQ(Tweens::Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Elasticity, TweenPunch, testing::Values(PunchCase{1.0f, true}, PunchCase{0.0f, false}));

TEST_F(TweenTest, PunchSwingsAlternateAndShrinkLinearly) {
    // Six half-swings in one second: at the middle of half-swing k (u = (2k+1)/12) the offset is
    // +-punch * (1 - u), alternating sides.
    Box<Vec3> pos;
    Tween::Punch(pos.Get(), pos.Set(), Vec3{0, 2, 0}, 1, 6, 1).SetEase(Ease::Linear);
    // Moves to the middle of the first half-swing; each 1/6 s in the loop then leads to the middle
    // of the next. The expected offsets run 1.833, -1.5, 1.167 and so on, and the loop's last step
    // ends at 13/12 s, past the end of the tween.
    Step(1.0f / 12);
    for (int k = 0; k < 6; ++k) {
        float u = (2 * k + 1) / 12.0f;
        float expected = (k % 2 == 0 ? 2.0f : -2.0f) * (1 - u);
        EXPECT_NEAR(pos.value.y, expected, 1e-4f) << "half-swing " << k;
        Step(1.0f / 6);
    }
    EXPECT_EQ(pos.value, Vec3{});
}

}  // namespace
}  // namespace Engine
