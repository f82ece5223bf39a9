// Cost of one tween frame with many tweens running, as in a busy level (moving saws, platforms, popups).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween.h"

namespace {

using namespace Engine;

// Runs before each benchmark so that tweens left by another are not timed with it. The zero-length
// update gives the tween system a pass after the kill without advancing time.
void ClearTweens() {
    Tweens::KillAll();
    Tweens::Update(0, 0);
}

// Starts what was set up (one zero-length update), then times one 60 Hz tween frame per iteration.
template <class Keep>
void TimeFrames(benchmark::State& state, Keep& keep, int tweens) {
    Tweens::Update(0, 0);
    for (auto _ : state) {
        Tweens::Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(keep.data());
    }
    // Makes the reported rate tweens per second, not frames per second.
    state.SetItemsProcessed(state.iterations() * tweens);
    // Must happen while keep still exists, because the tweens' callbacks point into the caller's
    // storage.
    ClearTweens();
}

void BM_Update1000FloatTweens(benchmark::State& state) {
    ClearTweens();
    std::vector<float> values(1000, 0.0f);
    // The callbacks hold a reference to each element, so the vector must not grow after this.
    for (auto& v : values)
        Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    TimeFrames(state, values, 1000);
}
BENCHMARK(BM_Update1000FloatTweens);

void BM_Update1000Vec3TweensWithTargets(benchmark::State& state) {
    ClearTweens();
    struct Mover {
        Vec3 position;
    };
    std::vector<std::shared_ptr<Mover>> movers;
    for (int i = 0; i < 1000; ++i) {
        auto m = std::make_shared<Mover>();
        movers.push_back(m);
        // The callbacks use the plain pointer; movers keeps the object alive throughout the
        // timing.
        Mover* raw = m.get();
        Tween::To([raw] { return raw->position; }, [raw](Vec3 p) { raw->position = p; }, Vec3{5, 2, 0}, 2.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(raw, m)
            .OnUpdate([] {});
    }
    TimeFrames(state, movers, 1000);
}
BENCHMARK(BM_Update1000Vec3TweensWithTargets);

void BM_Update100SequencesOf10(benchmark::State& state) {
    ClearTweens();
    std::vector<float> values(1000, 0.0f);
    for (int s = 0; s < 100; ++s) {
        auto seq = Tween::Sequence();
        for (int i = 0; i < 10; ++i) {
            // Each tween gets its own float: s = 3, i = 4 uses element 34.
            float* v = &values[s * 10 + i];
            seq.Append(Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.1f));
        }
        seq.SetLoops(-1, LoopType::Restart);
    }
    // The count includes tweens waiting their turn within a sequence.
    TimeFrames(state, values, 1000);
}
BENCHMARK(BM_Update100SequencesOf10);

}  // namespace
