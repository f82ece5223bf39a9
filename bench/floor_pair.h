#pragma once
// A figure timed against its floor in the same run, interleaved: each round times one batch of the figure and
// one of the floor (taking turns at going first, so drift, frequency changes and cache warmth hit both alike).
// The report is the median of each per operation and their ratio, as the counters "figure", "floor" and
// "ratio" of a Google Benchmark entry; its label carries the unit and the goal ("us; goal ratio <= 3"), which
// scripts/bench prints in its table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace BenchSupport {

class FloorPair {
public:
    // Nanoseconds per operation for one batch of n operations.
    template <class F>
    static double TimeBatch(F&& f, int n) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) f();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(end - start).count() / n;
    }

    template <class Figure, class Floor>
    void Round(Figure&& figure, Floor&& floor, int figureBatch = 1, int floorBatch = 1) {
        if (_figures.size() % 2 == 0) {
            _figures.push_back(TimeBatch(figure, figureBatch));
            _floors.push_back(TimeBatch(floor, floorBatch));
        } else {
            _floors.push_back(TimeBatch(floor, floorBatch));
            _figures.push_back(TimeBatch(figure, figureBatch));
        }
    }
    // Samples measured elsewhere (a frame and its floor timed by the caller).
    void Add(double figureNs, double floorNs) {
        _figures.push_back(figureNs);
        _floors.push_back(floorNs);
    }

    double FigureNs() const { return Median(_figures); }
    double FloorNs() const { return Median(_floors); }
    double Ratio() const { return FloorNs() > 0 ? FigureNs() / FloorNs() : 0; }

    // unit: "ns", "us" or "ms"; goal: what the ratio should stay under, shown beside it.
    void Report(benchmark::State& state, const std::string& unit, const std::string& goal) const {
        const double scale = unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1.0;
        state.counters["figure"] = FigureNs() / scale;
        state.counters["floor"] = FloorNs() / scale;
        state.counters["ratio"] = Ratio();
        state.SetLabel(unit + "; goal " + goal);
    }

    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }

private:
    std::vector<double> _figures, _floors;
};

}  // namespace BenchSupport
