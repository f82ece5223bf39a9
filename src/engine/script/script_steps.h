#pragma once
// The generic steps every script can use, and the building blocks for the game's own steps.
//
// ConditionStep checks something about the game, either once ("expect …": fails at once when it does not
// hold) or every frame until it holds ("wait until …", "wait for …": fails when its time limit runs out).
// Failures read "expected <what>, got <what was found>" and, for goals, "expected <what> within 10s, got …".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/script_language.h"
#include "engine/script/script_step.h"

namespace Engine {

class ConditionStep : public ScriptStep {
public:
    // Whether the condition holds now; when it does not, sets `got` to what was found instead.
    using Condition = std::function<bool(ScriptContext& context, std::string& got)>;

    static std::unique_ptr<ScriptStep> Expect(std::string what, Condition condition);
    // Without a timeout the script's default time limit (set timeout) applies.
    static std::unique_ptr<ScriptStep> WaitUntil(std::string what, Condition condition,
                                                 std::optional<ScriptDuration> timeout);
    // Checked once when the step starts: when it does not hold, waiting cannot help and the step fails at
    // once ("expected the controlled ball grounded, got no level controller reporting one").
    void SetPrecondition(Condition precondition) { _precondition = std::move(precondition); }

    StepResult Start(ScriptContext& context) override;
    StepResult Update(ScriptContext& context) override;
    bool IsCheck() const override { return true; }

private:
    ConditionStep(std::string what, Condition condition, bool waits, std::optional<ScriptDuration> timeout);

    std::string _what;
    Condition _condition;
    Condition _precondition;
    bool _waits = false;
    std::optional<ScriptDuration> _timeout;
    ScriptDuration _limit;
    ScriptContext::Mark _start;
};

// What a check line says: the condition and how a failure describes it ("scene \"Menu\"").
struct ScriptCheck {
    std::string what;
    ConditionStep::Condition condition;
    ConditionStep::Condition precondition;  // optional, see ConditionStep::SetPrecondition
};
// Reads a check after its lead words (given as `lead`, "expect" or "wait until …", for messages); nullopt
// with line's error set when the line is wrong. The "within" of a wait form is read afterwards.
using ScriptCheckParser = std::function<std::optional<ScriptCheck>(ScriptLine& line, const ScriptLanguage& language,
                                                                   const std::string& lead)>;

// Registers "expect WORDS …" and "wait until WORDS … [within D]" for one kind of check (WORDS may be empty:
// then the check starts right after "expect" / "wait until"), plus any further wait leads
// ("wait for scene").
void AddCheck(ScriptLanguage& language, const std::string& words, ScriptCheckParser parser,
              const std::vector<std::string>& moreWaitLeads = {});

namespace ScriptSteps {
// Adds every generic step to a language (ScriptLanguage::Standard() is a language with these).
void AddStandard(ScriptLanguage& language);
}  // namespace ScriptSteps

}  // namespace Engine
