/*
 * Tweens, pauses and callbacks are laid out on the timeline of a sequence, and the tests then move
 * time by hand and look at values, logged callbacks and lifetimes. Step takes a frame length and a
 * number of frames, so a test decides how coarsely the timeline is crossed. A tween added to a
 * sequence is driven, counted and killed through that sequence from then on. The write counter of
 * a Box tells a tween that has not begun from one that has merely written its starting value.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace Engine {
namespace {

using TweenTesting::Box;
using Strings = std::vector<std::string>;

class SequenceTest : public TweenTesting::TweenFixture {
protected:
    // Builds a tween to 1 that logs its start and its completion under the given name, so one log
    // shows the order across several tweens.
    TweenHandle Logged(Box<float>& box, const std::string& name, float duration) {
        return Linear(box, 1, duration).OnStart(Log(name + " start")).OnComplete(Log(name + " complete"));
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackLayOutOneTimeline) {
    Box<float> a, b, c, d;
    // a [0,1], b joins a [0,0.5], an interval [1,1.5], a callback at 1.5, c inserted at [0.25,0.75],
    // d appended at the end so far [1.5,2.5].
    auto seq = Tween::Sequence()
                   .Append(Logged(a, "a", 1))
                   .Join(Logged(b, "b", 0.5f))
                   .AppendInterval(0.5f)
                   .AppendCallback(Log("callback"))
                   .Insert(0.25f, Logged(c, "c", 0.5f))
                   .Append(Logged(d, "d", 1))
                   .OnComplete(Log("sequence complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    // 0.125 is exact in binary, so frames land on the timeline's boundaries without rounding. At
    // 0.5 s, b has just ended and c is 0.25 s into its half second.
    Step(0.125f, 4);  // 0.5 s
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_EQ(d.writes, 0);
    // Another 2 s reach 2.5 s, exactly the end of the timeline.
    Step(0.125f, 16);
    EXPECT_EQ(log, (Strings{"a start", "b start", "c start", "b complete", "c complete", "a complete", "callback",
                            "d start", "d complete", "sequence complete"}));
    EXPECT_FLOAT_EQ(d.value, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ALongFrameStillRunsEverythingInTimelineOrder) {
    Box<float> a, b;
    Tween::Sequence()
        .Append(Logged(a, "a", 0.25f))
        .AppendCallback(Log("callback"))
        .Append(Logged(b, "b", 0.25f))
        .OnComplete(Log("sequence complete"));
    // One frame crosses the whole half-second timeline. Events must still run by their place on
    // it, so b may not start before the callback between the two tweens.
    Step(5.0f);
    EXPECT_EQ(log, (Strings{"a start", "a complete", "callback", "b start", "b complete", "sequence complete"}));
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(b.value, 1);
}

TEST_F(SequenceTest, PrependIntervalAndDelayPushTheTimelineBack) {
    Box<float> a;
    auto seq = Tween::Sequence().Append(Logged(a, "a", 1)).PrependInterval(0.5f).SetDelay(0.25f);
    // The prepended interval is part of the duration, 0.5 + 1, while the delay of 0.25 is not.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Step(0.25f, 2);
    EXPECT_TRUE(log.empty());  // a starts at 0.25 + 0.5
    // Time is now 1.25 s and a began at 0.75 s, so it is halfway.
    Step(0.75f);
    EXPECT_EQ(log, (Strings{"a start"}));
    EXPECT_FLOAT_EQ(a.value, 0.5f);
}

struct SequenceLoopCase {
    LoopType type;
    float at;
    float expected;
    int callbacks;  // how often the callback at the timeline's end has run
};

class SequenceLoops : public TweenTesting::TweenFixture, public testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoops, CyclesTheWholeTimeline) {
    const auto& c = GetParam();
    Box<float> x;
    int callbacks = 0;
    auto seq = Tween::Sequence()
                   .Append(Linear(x, 10, 1))
                   .AppendCallback([&] { ++callbacks; })
                   .SetLoops(3, c.type);
    // The times in the table are multiples of 0.25, so the cast loses nothing: 2.25 gives 9
    // frames.
    Step(0.25f, static_cast<int>(c.at / 0.25f));
    EXPECT_NEAR(x.value, c.expected, 1e-4f);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(seq.IsActive(), c.at < 3);
}

// A Yoyo cycle that runs backwards does not call the callback: three cycles go forward, back and
// forward, which makes 2 calls against 3 for Restart. At 1.25 s, Yoyo is a quarter into its way
// back, hence 7.5.
INSTANTIATE_TEST_SUITE_P(Cycles, SequenceLoops,
                         testing::Values(SequenceLoopCase{LoopType::Restart, 1.5f, 5, 1},
                                         SequenceLoopCase{LoopType::Restart, 2.25f, 2.5f, 2},
                                         SequenceLoopCase{LoopType::Restart, 3.5f, 10, 3},
                                         SequenceLoopCase{LoopType::Yoyo, 1.25f, 7.5f, 1},
                                         SequenceLoopCase{LoopType::Yoyo, 2.5f, 5, 1},
                                         SequenceLoopCase{LoopType::Yoyo, 3.5f, 10, 2}));

TEST_F(SequenceTest, RestartRewindsTweensThatShareAValue) {
    // Two legs of one value: 0 -> 10, then on to 20. Each new cycle must start from 0 again, so the
    // rewind has to undo the later leg before the earlier one.
    Box<float> x;
    Tween::Sequence().Append(Linear(x, 10, 1)).Append(Linear(x, 20, 1)).SetLoops(2);
    // After 1.5 s the second leg is halfway from 10 to 20. At 2.5 s the next cycle is halfway
    // through its first leg, and 5 is only right if that leg starts from 0 again.
    Step(0.5f, 3);
    EXPECT_FLOAT_EQ(x.value, 15);
    Step(0.5f, 2);
    EXPECT_FLOAT_EQ(x.value, 5);
    Step(0.5f, 2);
    EXPECT_FLOAT_EQ(x.value, 15);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.value, 20);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(SequenceTest, NestedTweensKeepTheirOwnDelayAndLoops) {
    Box<float> a, b;
    // a waits 0.25 s, then plays 0.5 s there and back: it fills [0, 1.25]; b follows it.
    auto seq = Tween::Sequence()
                   .Append(Linear(a, 10, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))
                   .Append(Linear(b, 10, 1));
    // The delay and both loops of a count: 0.25 + 2 * 0.5 = 1.25, plus 1 for b.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.25f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 5);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 5);  // on the way back
    EXPECT_EQ(b.writes, 0);
    // At 1.5 s, b has been running for 0.25 s, since a gave way at 1.25 s.
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0);
    EXPECT_FLOAT_EQ(b.value, 2.5f);
}

TEST_F(SequenceTest, CallbacksAndIntervalsAloneMakeTimedCalls) {
    // This timeline has no length, yet its callback and its completion both run, in that order, by
    // the end of the first frame.
    Tween::Sequence().AppendCallback(Log("now")).OnComplete(Log("empty done"));
    Tween::Sequence().AppendInterval(0.5f).AppendCallback(Log("later"));
    Step(0.25f);
    EXPECT_EQ(log, (Strings{"now", "empty done"}));
    Step(0.25f);
    EXPECT_EQ(log, (Strings{"now", "empty done", "later"}));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(SequenceTest, SequenceEaseShapesItsWholeTimeline) {
    Box<float> a, b;
    // The nested tweens are linear, so the sequence's ease alone bends the result: it changes the
    // position on the timeline, and each tween is then read at that position.
    Tween::Sequence().Append(Linear(a, 10, 1)).Append(Linear(b, 10, 1)).SetEase(Ease::InQuad);
    Step(1.0f);  // half of the 2 s timeline: InQuad(0.5) = 0.25 -> 0.5 s in
    EXPECT_FLOAT_EQ(a.value, 5);
    EXPECT_EQ(b.writes, 0);
    Step(0.5f);  // InQuad(0.75) = 0.5625 -> 1.125 s in
    EXPECT_FLOAT_EQ(a.value, 10);
    EXPECT_FLOAT_EQ(b.value, 1.25f);
}

TEST_F(SequenceTest, OwnsItsNestedTweens) {
    Box<float> a, b;
    auto ta = Linear(a, 10, 1).OnKill(Log("a kill"));
    auto tb = Linear(b, 10, 1).SetLoops(-1);  // an endless tween plays one cycle inside a sequence
    auto seq = Tween::Sequence().Append(ta).Append(tb);
    // Nested tweens are no longer counted on their own; only the sequence is.
    EXPECT_EQ(Tweens::Count(), 1);
    EXPECT_FLOAT_EQ(seq.Duration(), 2);

    Step(0.5f);
    ta.Kill();  // the sequence drives it; a kill through the nested handle is ignored
    ta.Pause();
    EXPECT_TRUE(ta.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 10);
    EXPECT_TRUE(ta.IsActive());  // lives as long as its sequence

    // Only a new, free tween can be nested: not one already in a sequence, nor one that is running.
    Box<float> c;
    auto running = Linear(c, 10, 1);
    // This frame is what makes the tween a running one; without it, the sequence below would
    // accept it.
    Step(0.25f);
    // A refused tween is left out without an error, so this sequence stays empty and its duration
    // is 0.
    auto other = Tween::Sequence().Append(ta).Append(running);
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    // And a sequence that has started does not change.
    seq.Append(Linear(c, 1, 1));
    EXPECT_FLOAT_EQ(seq.Duration(), 2);

    // The kill reaches the nested tweens: a logs its kill once, here and not at the ignored call
    // above, and both handles go inactive.
    seq.Kill();
    EXPECT_EQ(log, (Strings{"a kill"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

class SequenceKillByTarget : public TweenTesting::TweenFixture, public testing::WithParamInterface<bool> {};

// Only the first tween carries the target, yet killing by it ends the whole sequence, including
// the tween beside it. The parameter says whether everything jumps to its end first.
TEST_P(SequenceKillByTarget, ANestedTweensTargetKillsTheSequence) {
    bool complete = GetParam();
    int text = 0;
    Box<float> alpha, height;
    Tween::Sequence()
        .Append(Linear(alpha, 0, 1).SetTarget(&text))
        .Join(Linear(height, 0.5f, 1))
        .OnComplete(Log("complete"))
        .OnKill(Log("kill"));
    // Setting this after the sequence is built still counts, because a tween reads its start when
    // it first plays. It runs from 1 to 0 and stands at 0.75 after a quarter second.
    alpha.value = 1;
    Step(0.25f);
    // The result is 1 because the sequence counts as one, however many tweens it holds.
    EXPECT_EQ(Tweens::Kill(&text, complete), 1);
    EXPECT_EQ(Tweens::Count(), 0);
    if (complete) {
        EXPECT_FLOAT_EQ(alpha.value, 0);
        EXPECT_FLOAT_EQ(height.value, 0.5f);
        EXPECT_EQ(log, (Strings{"complete", "kill"}));
    } else {
        EXPECT_FLOAT_EQ(alpha.value, 0.75f);
        EXPECT_EQ(log, (Strings{"kill"}));
    }
}

INSTANTIATE_TEST_SUITE_P(CompleteOrNot, SequenceKillByTarget, testing::Bool());

TEST_F(SequenceTest, ANestedTweenWhoseObjectDiedIsDroppedSilently) {
    auto coin = std::make_shared<int>(0);
    Box<float> a, b;
    // The second argument of SetTarget ties the tween to the life of coin without keeping it
    // alive; otherwise the reset below would change nothing.
    Tween::Sequence()
        .Append(Linear(a, 10, 1).SetTarget(coin.get(), coin).OnComplete(Log("a complete")).OnKill(Log("a kill")))
        .Join(Linear(b, 10, 1))
        .OnComplete(Log("sequence complete"));
    Step(0.25f);
    // From here a must not be written again, so it stays at 2.5, and neither its completion nor
    // its kill callback runs. The tween beside it and the sequence carry on to their end.
    coin.reset();
    Step(1.0f);
    EXPECT_FLOAT_EQ(a.value, 2.5f);
    EXPECT_FLOAT_EQ(b.value, 10);
    EXPECT_EQ(log, (Strings{"sequence complete"}));
}

TEST_F(SequenceTest, SequencesNestAndCallbacksMayKillTheirSequence) {
    Box<float> a, b, c;
    auto inner = Tween::Sequence().Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f));
    // The handle is declared before it is assigned because the callback captures it by reference
    // and uses it only when the timeline gets there.
    SequenceHandle outer;
    outer = Tween::Sequence()
                .Append(inner)
                .AppendCallback([&] { outer.Kill(); })
                .Append(Logged(c, "c", 1))
                .OnKill(Log("outer kill"));
    EXPECT_FLOAT_EQ(outer.Duration(), 2);
    Step(0.75f);
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    // This frame goes from 0.75 s to 1.25 s and passes the callback at 1 s. The kill takes effect
    // in the middle of the frame, so c, which would have begun at 1 s, is never written.
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_EQ(c.writes, 0);
    EXPECT_EQ(log, (Strings{"outer kill"}));
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(SequenceTest, FromTweensShowTheirStartWhenTheSequenceBegins) {
    Box<float> scale;
    scale.value = 1;
    // From takes the value to start at and runs to the one found, here 0 to 1. The start has to
    // show during the interval already, or the object would stand at full size and then jump to 0.
    Tween::Sequence().AppendInterval(0.5f).Append(Tween::From(scale.Get(), scale.Set(), 0, 0.5f).SetEase(Ease::Linear));
    Step(0.25f);
    EXPECT_FLOAT_EQ(scale.value, 0);
    // At 0.75 s the tween is 0.25 s into its half second.
    Step(0.5f);
    EXPECT_FLOAT_EQ(scale.value, 0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(scale.value, 1);
}

}  // namespace
}  // namespace Engine
