#pragma once
// Fixture for script tests: a fresh engine with headless input and a 1920×1080 screen that draws nothing,
// a driver whose report lines are kept, and a log of every input event as the game received it
// ("12 key down Left"), so tests can see which frame each scripted press reached the game in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/graphics.h"
#include "engine/script/script_controls.h"
#include "engine/script/script_driver.h"
#include "engine/script/script_language.h"
#include "engine/services/analytics_service.h"
#include "support/engine_fixture.h"

namespace ScriptTestSupport {

class ScriptTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::Install(false);
        Engine::Input::ResetForTests();
        Engine::Graphics::Init({Engine::GraphicsMode::Kind::Null, 1920, 1080});
        Engine::ScriptControls::Clear();
        Engine::Analytics::Set(nullptr);
        reports.clear();
        applied.clear();
        ListenToInput();
        driver.SetReporter([this](const std::string& line) { reports.push_back(line); });
    }
    void TearDown() override {
        driver.Stop();
        Engine::ScriptControls::Clear();
        Engine::Analytics::Set(nullptr);
        Engine::Input::ResetForTests();
        EngineTest::TearDown();
        Engine::Graphics::Shutdown();
    }

    void ListenToInput() {
        Engine::Input::applied().AddListener([this](const Engine::InputEvent& e) {
            applied.push_back(std::to_string(Engine::Time::frameCount()) + " " + Engine::InputScript::FormatAction(e));
        });
    }

    // Parses with the given language; the test fails on a parse error.
    bool Start(const std::string& text, Engine::ScriptDriverOptions options = {.quitOnFailure = false},
               const Engine::ScriptLanguage& language = Engine::ScriptLanguage::Standard()) {
        Engine::Script script;
        std::string error;
        if (!language.Parse(text, "test.script", script, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        driver.Start(std::move(script), options);
        return true;
    }

    // The parse error of a text, empty when it parses.
    static std::string ParseError(const std::string& text,
                                  const Engine::ScriptLanguage& language = Engine::ScriptLanguage::Standard()) {
        Engine::Script script;
        std::string error;
        language.Parse(text, "test.script", script, error);
        return error;
    }

    // The last report line, or "" when there was none.
    std::string LastReport() const { return reports.empty() ? "" : reports.back(); }

    Engine::ScriptDriver driver;
    std::vector<std::string> reports;
    std::vector<std::string> applied;
};

}  // namespace ScriptTestSupport
