#pragma once
// Shared set-up for the tween suites: a clean tween registry per test and small value holders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"

namespace Engine::TweenTesting {

// A plain value that tweens read and write, and counts how often it was written.
template <class T>
struct Box {
    T value{};
    int writes = 0;
    std::function<T()> Get() { return [this] { return value; }; }
    std::function<void(T)> Set() { return [this](T v) { value = v; ++writes; }; }
};

class TweenFixture : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Tweens::KillAll();
        Tweens::Update(0, 0);
    }
    // `frames` frames of `dt` seconds, scaled and real time alike.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) Tweens::Update(dt, dt);
    }
    // A linear float tween: the easiest to read values from.
    static TweenHandle Linear(Box<float>& box, float end, float duration) {
        return Tween::To(box.Get(), box.Set(), end, duration).SetEase(Ease::Linear);
    }
    std::function<void()> Log(std::string entry) {
        return [this, entry] { log.push_back(entry); };
    }
    std::vector<std::string> log;
};

}  // namespace Engine::TweenTesting
