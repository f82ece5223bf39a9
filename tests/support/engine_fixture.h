#pragma once
// Test fixture that gives every test a fresh engine: empty scenes, no tasks, time at zero.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/time.h"

namespace TestSupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::ResetForTests();
        Engine::Application::SetHeadless(true);
        Engine::Application::SetHeadlessFrameTime(1.0f / 60.0f);
    }
    void TearDown() override { Engine::Application::ResetForTests(); }
    void Frames(int n) { Engine::Application::StepFrames(n); }
};

}  // namespace TestSupport
