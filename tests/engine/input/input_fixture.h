#pragma once
// Fixture for input tests: a fresh engine with input installed headless and no state or listeners left over.
#include "engine/input/input.h"
#include "support/engine_fixture.h"

namespace TestSupport {

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::Install(false);
        Engine::Input::ResetForTests();
    }
    void TearDown() override {
        Engine::Input::ResetForTests();
        EngineTest::TearDown();
    }
};

}  // namespace TestSupport
